# bash completion for pithbook-cli                        -*- shell-script -*-
#
# Completes the commands, each command's options, the values of the options
# that take a fixed set of values, directories for DB_DIR, files after
# --text-file and --pdf and for import's FILE, and the backups of the database
# for restore's BACKUP_NAME. Needs nothing but bash.

# The options of command $1: those taking a value, then the switches.
_pithbook_cli_options()
{
    _pbc_valued=
    _pbc_switches=
    case $1 in
        init)
            _pbc_valued="--name" ;;
        add)
            _pbc_valued="--folder --text --text-file --surname --firstname --source --year --rating"
            _pbc_switches="--favourite" ;;
        import)
            _pbc_valued="--folder --map --from --encoding --format"
            _pbc_switches="--skip-duplicates" ;;
        search)
            _pbc_valued="--text --surname --folder --folder-id --format"
            _pbc_switches="--no-subfolders --case-sensitive --ignore-accents --whole-words" ;;
        random)
            _pbc_valued="--count --folder --min-rating --format"
            _pbc_switches="--favourites" ;;
        export)
            _pbc_valued="--format --folder" ;;
        duplicates)
            _pbc_valued="--similarity --format" ;;
        print)
            _pbc_valued="--folder --author --pdf"
            _pbc_switches="--year --rating --source --no-author" ;;
        check | upgrade | merge) ;;
        backup | restore)
            _pbc_valued="--keep" ;;
        *) return 1 ;;
    esac
    _pbc_switches+="${_pbc_switches:+ }--help -h"
    return 0
}

# Adds each word of $1 that begins with $2 to _pbc_found.
_pithbook_cli_words()
{
    local w
    while IFS= read -r w; do
        [[ -n $w ]] && _pbc_found+=("$w")
    done < <(compgen -W "$1" -- "$2")
}

# Adds the directories (d) or the files and directories (f) that begin with $2.
_pithbook_cli_paths()
{
    local w
    _pbc_filenames=1
    while IFS= read -r w; do
        [[ -n $w ]] && _pbc_found+=("$w")
    done < <(if [[ $1 == d ]]; then compgen -d -- "$2"; else compgen -f -- "$2"; fi)
}

# The value $3 of option $2 of command $1: adds what it may become.
_pithbook_cli_value()
{
    case $2 in
        --format)
            if [[ $1 == export ]]; then
                _pithbook_cli_words "json csv fortune" "$3"
            elif [[ $1 == import ]]; then
                _pithbook_cli_words "text json csv clippings fortune" "$3"
            else
                _pithbook_cli_words "json" "$3"
            fi ;;
        --encoding)
            _pithbook_cli_words "auto utf-8 windows-1252" "$3" ;;
        --from)
            _pithbook_cli_words "csv clippings fortune json" "$3" ;;
        --text-file | --pdf)
            _pithbook_cli_paths f "$3"
            [[ -z $3 || $3 == - ]] && _pbc_found+=(-) ;;
        --map)
            # COL=FIELD,...: the field after the last = of the value.
            if [[ $3 == *=* ]]; then
                _pbc_nospace=1
                local w
                while IFS= read -r w; do
                    [[ -n $w ]] && _pbc_found+=("${3%=*}=$w")
                done < <(compgen -W "unused source text year firstname surname birthdate
                    deathdate email homepage description folder author" -- "${3##*=}")
            fi ;;
        *) ;; # a name, a text or a number: nothing to offer
    esac
}

_pithbook_cli()
{
    COMPREPLY=()
    local commands="init add import search random export duplicates print check upgrade merge backup restore"

    # bash breaks words at "=" (COMP_WORDBREAKS): "--format=js" comes as
    # "--format" "=" "js". The words are joined again here; what is offered
    # is then cut to the part of the word that the shell replaces.
    local -a words=()
    local cword=0 j glue=0 raw=${COMP_WORDS[COMP_CWORD]}
    for ((j = 0; j < ${#COMP_WORDS[@]}; j++)); do
        if [[ ${COMP_WORDS[j]} == = && ${#words[@]} -gt 0 ]]; then
            words[${#words[@]} - 1]+="="
            glue=1
        elif ((glue)); then
            words[${#words[@]} - 1]+=${COMP_WORDS[j]}
            glue=0
        else
            words+=("${COMP_WORDS[j]}")
        fi
        ((j == COMP_CWORD)) && cword=$((${#words[@]} - 1))
    done
    ((${#words[@]} == 0)) && words=("")
    local cur=${words[cword]}
    [[ $raw == = && $cur != = ]] && raw=
    local -a _pbc_found=()
    local _pbc_filenames= _pbc_nospace= _pbc_valued _pbc_switches

    if ((cword <= 1)); then
        _pithbook_cli_words "$commands help --help -h --version" "$cur"
    elif [[ ${words[1]} == help ]]; then
        ((cword == 2)) && _pithbook_cli_words "$commands" "$cur"
    elif _pithbook_cli_options "${words[1]}"; then
        _pithbook_cli_command "${words[1]}"
    fi

    # The shell replaces only the end of the word that follows the last "=".
    local cut=$((${#cur} - ${#raw}))
    ((cut < 0)) && cut=0
    local f
    for f in "${_pbc_found[@]}"; do
        COMPREPLY+=("${f:cut}")
    done
    if ((${#COMPREPLY[@]})); then
        [[ -n $_pbc_filenames ]] && compopt -o filenames 2>/dev/null
        [[ -n $_pbc_nospace ]] && compopt -o nospace 2>/dev/null
    fi
    return 0
}

# After command $1: its options, their values and its arguments (uses the
# words, cword and cur of _pithbook_cli).
_pithbook_cli_command()
{
    local command=$1
    local -a positionals=()
    local i w valueOf= optionsEnded=
    for ((i = 2; i < cword; i++)); do
        w=${words[i]}
        if [[ -n $optionsEnded || $w == - || $w != -* ]]; then
            positionals+=("$w")
        elif [[ $w == -- ]]; then
            optionsEnded=1
        elif [[ $w != *=* && " $_pbc_valued " == *" $w "* ]]; then
            if ((i + 1 == cword)); then
                valueOf=$w
            else
                ((i++)) # its value
            fi
        fi
    done

    if [[ -n $valueOf ]]; then
        _pithbook_cli_value "$command" "$valueOf" "$cur"
        return
    fi
    if [[ -z $optionsEnded && $cur == --?*=* ]]; then
        local option=${cur%%=*} f
        if [[ " $_pbc_valued " == *" $option "* ]]; then
            _pithbook_cli_value "$command" "$option" "${cur#*=}"
            for f in "${!_pbc_found[@]}"; do
                _pbc_found[f]="$option=${_pbc_found[f]}"
            done
        fi
        return
    fi
    if [[ -z $optionsEnded && $cur == -?* ]]; then
        _pithbook_cli_words "$_pbc_valued $_pbc_switches" "$cur"
        return
    fi

    # A positional argument: DB_DIR first, then the command's own.
    local n=${#positionals[@]}
    if ((n == 0)); then
        _pithbook_cli_paths d "$cur"
    elif [[ $command == import ]] && ((n == 1)); then
        _pithbook_cli_paths f "$cur"
        [[ -z $cur || $cur == - ]] && _pbc_found+=(-)
    elif [[ $command == restore ]] && ((n == 1)); then
        # The backups of DB_DIR, by the names of their directories.
        local dbDir=${positionals[0]} backup
        [[ $dbDir == "~" ]] && dbDir=$HOME
        [[ $dbDir == "~/"* ]] && dbDir=$HOME/${dbDir#"~/"}
        for backup in "$dbDir"/backups/[0-9]*-[0-9]*/; do
            [[ -d $backup ]] || continue
            backup=${backup%/}
            backup=${backup##*/}
            [[ $backup == "$cur"* ]] && _pbc_found+=("$backup")
        done
    elif [[ -z $optionsEnded ]]; then
        _pithbook_cli_words "$_pbc_valued $_pbc_switches" "$cur"
    fi
}

complete -F _pithbook_cli pithbook-cli
