<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AuthorListModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Zitate</translation>
    </message>
</context>
<context>
    <name>AuthorPaneRules</name>
    <message>
        <source>1 quotation</source>
        <translation>1 Zitat</translation>
    </message>
    <message>
        <source>%1 quotations</source>
        <translation>%1 Zitate</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected items?</source>
        <translation>Möchten Sie die ausgewählten Einträge wirklich löschen?</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
%1 has no quotations.</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
%1 hat keine Zitate.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
%1 has %2, which will stay without an author.</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
%1 hat %2. Zitate bleiben dabei erhalten, aber ohne Autor.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove all quotations of %1?<byte value="xd"/>
<byte value="xd"/>
%2 will be deleted.</source>
        <translation>Möchten Sie wirklich alle Zitate von %1 entfernen?<byte value="xd"/>
<byte value="xd"/>
Dies löscht %2.</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>the Run key of the registry cannot be changed</source>
        <translation>der Run-Schlüssel der Registrierung kann nicht geändert werden</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be created</source>
        <translation>der Ordner &quot;%1&quot; kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written (%2)</source>
        <translation>&quot;%1&quot; kann nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be removed (%2)</source>
        <translation>&quot;%1&quot; kann nicht entfernt werden (%2)</translation>
    </message>
</context>
<context>
    <name>BackupPrompt</name>
    <message>
        <source>No backup of the database could be made before this change: %1.<byte value="xd"/>
<byte value="xd"/>
Do you want to go on without a backup?</source>
        <translation>Vor dieser Änderung konnte keine Sicherung der Datenbank erstellt werden: %1.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie ohne Sicherung fortfahren?</translation>
    </message>
</context>
<context>
    <name>BackupsDialog</name>
    <message>
        <source>Restore From Backup</source>
        <translation>Aus Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Choose the backup of the database &quot;%1&quot; to restore:</source>
        <translation>Wählen Sie die Sicherung der Datenbank &quot;%1&quot;, die wiederhergestellt werden soll:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Quotations</source>
        <translation>Zitate</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Backups: %1, taking %2 together. Settings, General limits how many are kept and the room they take.</source>
        <translation>Sicherungen: %1, zusammen %2. Einstellungen, Allgemein begrenzt ihre Zahl und ihren Platz.</translation>
    </message>
</context>
<context>
    <name>ChooserParts</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>CommandMap</name>
    <message>
        <source>Go to next marker %1</source>
        <translation>Zur nächsten Markierung %1</translation>
    </message>
</context>
<context>
    <name>CommandMenu</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>&amp;Create a New Database</source>
        <translation>&amp;Neue Datenbank erstellen</translation>
    </message>
    <message>
        <source>Create A New Database</source>
        <translation>Neue Datenbank erstellen</translation>
    </message>
    <message>
        <source>&amp;Open an Existing Database</source>
        <translation>Vorhandene Datenbank ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open an Existing Database</source>
        <translation>Vorhandene Datenbank öffnen</translation>
    </message>
    <message>
        <source>&amp;Import From...</source>
        <translation>&amp;Importieren aus...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Print Page Setup</source>
        <translation>&amp;Druckseite einrichten</translation>
    </message>
    <message>
        <source>Print Page Setup</source>
        <translation>Druckseite einrichten</translation>
    </message>
    <message>
        <source>P&amp;rinter Setup</source>
        <translation>D&amp;rucker einrichten</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Drucker einrichten</translation>
    </message>
    <message>
        <source>Pri&amp;nt Preview</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Print &amp;Quotations</source>
        <translation>Zitate dr&amp;ucken</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Simple Search/Status bar</source>
        <translation>&amp;Einfache Suche/Statusleiste</translation>
    </message>
    <message>
        <source>Show &amp;main toolbar</source>
        <translation>&amp;Hauptwerkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Navigator toolbar</source>
        <translation>&amp;Navigator-Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Authors toolbar</source>
        <translation>&amp;Autoren-Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Quotes Preview toolbar</source>
        <translation>&amp;Zitatvorschau-Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Folders</source>
        <translation>&amp;Ordner anzeigen</translation>
    </message>
    <message>
        <source>Show or Hide Folders</source>
        <translation>Ordner ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Show &amp;Tooltips</source>
        <translation>&amp;Kurzinfos anzeigen</translation>
    </message>
    <message>
        <source>Tooltips</source>
        <translation>Kurzinfos</translation>
    </message>
    <message>
        <source>Switch to Vertical Small View</source>
        <translation>Zur vertikalen Kompaktansicht wechseln</translation>
    </message>
    <message>
        <source>&amp;Ovix Blue Theme</source>
        <translation>&amp;Blaues Ovix-Farbschema</translation>
    </message>
    <message>
        <source>&amp;Standard System Theme</source>
        <translation>&amp;Standard-Systemfarbschema</translation>
    </message>
    <message>
        <source>&amp;Add a New Folder</source>
        <translation>&amp;Neuen Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add a New Folder</source>
        <translation>Neuen Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add a &amp;New Subfolder</source>
        <translation>Neuen &amp;Unterordner hinzufügen</translation>
    </message>
    <message>
        <source>New Subfolder</source>
        <translation>Neuer Unterordner</translation>
    </message>
    <message>
        <source>&amp;Rename Folder</source>
        <translation>Ordner u&amp;mbenennen</translation>
    </message>
    <message>
        <source>Rename folder</source>
        <translation>Ordner umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete Folder</source>
        <translation>Ordner &amp;löschen</translation>
    </message>
    <message>
        <source>Delete folder</source>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Change Folder &amp;Icon...</source>
        <translation>Ordner&amp;symbol ändern...</translation>
    </message>
    <message>
        <source>Change Folder Icon...</source>
        <translation>Ordnersymbol ändern...</translation>
    </message>
    <message>
        <source>Change Folder &amp;Flag Marker...</source>
        <translation>Ordner-&amp;Flaggenmarkierung ändern...</translation>
    </message>
    <message>
        <source>Assign a flag marker to selected folder</source>
        <translation>Dem ausgewählten Ordner eine Flaggenmarkierung zuweisen</translation>
    </message>
    <message>
        <source>Change Folder &amp;Text Color...</source>
        <translation>Ordner-&amp;Textfarbe ändern...</translation>
    </message>
    <message>
        <source>Change Folder Text Color...</source>
        <translation>Ordner-Textfarbe ändern...</translation>
    </message>
    <message>
        <source>&amp;Go To Next Non-empty Folder</source>
        <translation>Zum nächsten nicht leeren Ordner &amp;gehen</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Add a New Author</source>
        <translation>Neuen &amp;Autor hinzufügen</translation>
    </message>
    <message>
        <source>Add a new author</source>
        <translation>Neuen Autor hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Edit Selected Author</source>
        <translation>Ausgewählten Autor &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Edit selected author&apos;s details</source>
        <translation>Angaben zum ausgewählten Autor bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Delete Selected Author</source>
        <translation>Ausgewählten Autor &amp;löschen</translation>
    </message>
    <message>
        <source>Delete selected author</source>
        <translation>Ausgewählten Autor löschen</translation>
    </message>
    <message>
        <source>Remove All Quotes From Selected Author</source>
        <translation>Alle Zitate des ausgewählten Autors entfernen</translation>
    </message>
    <message>
        <source>&amp;Send E-mail to Selected Author</source>
        <translation>&amp;E-Mail an ausgewählten Autor senden</translation>
    </message>
    <message>
        <source>Send E-mail to selected author</source>
        <translation>E-Mail an ausgewählten Autor senden</translation>
    </message>
    <message>
        <source>&amp;Launch Author&apos;s Home Page in Browser</source>
        <translation>&amp;Homepage des Autors im Browser öffnen</translation>
    </message>
    <message>
        <source>Launch author&apos;s home page in browser</source>
        <translation>Homepage des Autors im Browser öffnen</translation>
    </message>
    <message>
        <source>&amp;Add a New Quotation</source>
        <translation>Neues Zitat &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Add a new quote</source>
        <translation>Neues Zitat hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Edit Selected Quotation</source>
        <translation>Ausgewähltes Zitat &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Edit selected quote</source>
        <translation>Ausgewähltes Zitat bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Delete Selected Quotation(s)</source>
        <translation>Ausgewählte Zitate &amp;löschen</translation>
    </message>
    <message>
        <source>Delete selected quote(s)</source>
        <translation>Ausgewählte Zitate löschen</translation>
    </message>
    <message>
        <source>Change &amp;Font Size and Style of Quote</source>
        <translation>&amp;Schriftgröße und -stil des Zitats ändern</translation>
    </message>
    <message>
        <source>Change font size and style of quote</source>
        <translation>Schriftgröße und -stil des Zitats ändern</translation>
    </message>
    <message>
        <source>Change &amp;Text Color To...</source>
        <translation>&amp;Textfarbe ändern...</translation>
    </message>
    <message>
        <source>Change text color to...</source>
        <translation>Textfarbe ändern...</translation>
    </message>
    <message>
        <source>Re&amp;move Font Style</source>
        <translation>Schriftstil &amp;entfernen</translation>
    </message>
    <message>
        <source>Remove font style</source>
        <translation>Schriftstil entfernen</translation>
    </message>
    <message>
        <source>Rem&amp;ove Custom Color</source>
        <translation>Benutzerdefinierte &amp;Farbe entfernen</translation>
    </message>
    <message>
        <source>Remove custom color</source>
        <translation>Benutzerdefinierte Farbe entfernen</translation>
    </message>
    <message>
        <source>Se&amp;lect All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>De-select All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Remove All Quotations...</source>
        <translation>Alle Zitate entfernen...</translation>
    </message>
    <message>
        <source>&amp;Search For Text in Quotations</source>
        <translation>In Zitaten nach Text s&amp;uchen</translation>
    </message>
    <message>
        <source>Advanced search</source>
        <translation>Erweiterte Suche</translation>
    </message>
    <message>
        <source>Find First Matc&amp;h</source>
        <translation>Erste Fundstelle fin&amp;den</translation>
    </message>
    <message>
        <source>Search for the first match</source>
        <translation>Nach der ersten Fundstelle suchen</translation>
    </message>
    <message>
        <source>Find Ne&amp;xt Match</source>
        <translation>Nä&amp;chste Fundstelle finden</translation>
    </message>
    <message>
        <source>Search for the Next match</source>
        <translation>Nach der nächsten Fundstelle suchen</translation>
    </message>
    <message>
        <source>Clear search history</source>
        <translation>Suchverlauf leeren</translation>
    </message>
    <message>
        <source>Sho&amp;w a Random Quote</source>
        <translation>&amp;Zufälliges Zitat anzeigen</translation>
    </message>
    <message>
        <source>Show a random quote</source>
        <translation>Zufälliges Zitat anzeigen</translation>
    </message>
    <message>
        <source>Cop&amp;y Quote Text to Clipboard</source>
        <translation>Zitattext in die Zwischenablage &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy quote text to clipboard</source>
        <translation>Zitattext in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Change icon of selected</source>
        <translation>Symbol der Auswahl ändern</translation>
    </message>
    <message>
        <source>Mark as normal</source>
        <translation>Als normal markieren</translation>
    </message>
    <message>
        <source>Rated As</source>
        <translation>Bewertet mit</translation>
    </message>
    <message>
        <source>&amp;Settings &amp;&amp; Preferences</source>
        <translation>&amp;Einstellungen &amp;&amp; Optionen</translation>
    </message>
    <message>
        <source>Settings and preferences</source>
        <translation>Einstellungen und Optionen</translation>
    </message>
    <message>
        <source>&amp;Help on Pithbook</source>
        <translation>&amp;Hilfe zu Pithbook</translation>
    </message>
    <message>
        <source>&amp;Getting Started</source>
        <translation>&amp;Erste Schritte</translation>
    </message>
    <message>
        <source>&amp;Other Ovix Products</source>
        <translation>&amp;Weitere Ovix-Produkte</translation>
    </message>
    <message>
        <source>Customer &amp;Support E-mail</source>
        <translation>E-Mail an den Kunden&amp;support</translation>
    </message>
    <message>
        <source>O&amp;vix Pithbook Web Site</source>
        <translation>Website von &amp;Ovix Pithbook</translation>
    </message>
    <message>
        <source>&amp;About Ovix Pithbook</source>
        <translation>Ü&amp;ber Ovix Pithbook</translation>
    </message>
    <message>
        <source>Show Pithbook</source>
        <translation>Pithbook anzeigen</translation>
    </message>
    <message>
        <source>Minimize Pithbook</source>
        <translation>Pithbook minimieren</translation>
    </message>
    <message>
        <source>Add a Quote...</source>
        <translation>Zitat hinzufügen...</translation>
    </message>
    <message>
        <source>Help on Pithbook</source>
        <translation>Hilfe zu Pithbook</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Exit Pithbook</source>
        <translation>Pithbook beenden</translation>
    </message>
    <message>
        <source>Select all text</source>
        <translation>Gesamten Text auswählen</translation>
    </message>
    <message>
        <source>De-select all</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Copy selected text</source>
        <translation>Ausgewählten Text kopieren</translation>
    </message>
    <message>
        <source>Copy all text to clipboard</source>
        <translation>Gesamten Text in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Increase font size</source>
        <translation>Schrift vergrößern</translation>
    </message>
    <message>
        <source>Decrease font size</source>
        <translation>Schrift verkleinern</translation>
    </message>
    <message>
        <source>Normal font size</source>
        <translation>Normale Schriftgröße</translation>
    </message>
    <message>
        <source>Previous quote</source>
        <translation>Vorheriges Zitat</translation>
    </message>
    <message>
        <source>Next quote</source>
        <translation>Nächstes Zitat</translation>
    </message>
    <message>
        <source>&amp;Export To...</source>
        <translation>E&amp;xportieren nach...</translation>
    </message>
    <message>
        <source>Export the quotations to a comma-separated file</source>
        <translation>Die Zitate in eine kommagetrennte Datei (CSV) exportieren</translation>
    </message>
    <message>
        <source>&amp;Export to PDF...</source>
        <translation>Als &amp;PDF exportieren...</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>Restore From &amp;Backup...</source>
        <translation>Aus Sicherung &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>Restore the database from one of its backups</source>
        <translation>Die Datenbank aus einer ihrer Sicherungen wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Filter the List</source>
        <translation>Liste &amp;filtern</translation>
    </message>
    <message>
        <source>Show only the quotations holding a text</source>
        <translation>Nur die Zitate zeigen, die einen Text enthalten</translation>
    </message>
    <message>
        <source>Find &amp;Duplicate Quotations...</source>
        <translation>&amp;Doppelte Zitate finden...</translation>
    </message>
    <message>
        <source>Find quotations whose texts are the same</source>
        <translation>Zitate mit gleichem Text finden</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Verlauf...</translation>
    </message>
    <message>
        <source>The steps Undo and Redo go through</source>
        <translation>Die Schritte, die Rückgängig und Wiederholen durchgehen</translation>
    </message>
</context>
<context>
    <name>DatabaseDialogs</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>A new database must have a name before it can be created.</source>
        <translation>Eine neue Datenbank braucht einen Namen, bevor sie erstellt werden kann.</translation>
    </message>
    <message>
        <source>Pithbook - Create A New Database</source>
        <translation>Pithbook - Neue Datenbank erstellen</translation>
    </message>
    <message>
        <source>Enter the name of the new database below:</source>
        <translation>Geben Sie unten den Namen der neuen Datenbank ein:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Open A Pithbook Database</source>
        <translation>Pithbook-Datenbank öffnen</translation>
    </message>
    <message>
        <source>Database Name</source>
        <translation>Datenbankname</translation>
    </message>
    <message>
        <source>Date Last Modified</source>
        <translation>Zuletzt geändert</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Search for</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
</context>
<context>
    <name>DatabaseMerge</name>
    <message>
        <source>%1 came from another copy</source>
        <translation>%1 kamen aus einer anderen Kopie</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Nothing new came from the other copy</source>
        <translation>Aus der anderen Kopie kam nichts Neues</translation>
    </message>
    <message>
        <source>%1 quotation</source>
        <translation>%1 Zitat</translation>
    </message>
    <message>
        <source>%1 quotations</source>
        <translation>%1 Zitate</translation>
    </message>
    <message>
        <source>%1 author</source>
        <translation>%1 Autor</translation>
    </message>
    <message>
        <source>%1 authors</source>
        <translation>%1 Autoren</translation>
    </message>
    <message>
        <source>%1 folder</source>
        <translation>%1 Ordner</translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation>%1 Ordner</translation>
    </message>
    <message>
        <source>%1 quotation was changed as in another copy</source>
        <translation>%1 Zitat wurde wie in einer anderen Kopie geändert</translation>
    </message>
    <message>
        <source>%1 quotations were changed as in another copy</source>
        <translation>%1 Zitate wurden wie in einer anderen Kopie geändert</translation>
    </message>
    <message>
        <source>%1 quotation was deleted as in another copy</source>
        <translation>%1 Zitat wurde wie in einer anderen Kopie gelöscht</translation>
    </message>
    <message>
        <source>%1 quotations were deleted as in another copy</source>
        <translation>%1 Zitate wurden wie in einer anderen Kopie gelöscht</translation>
    </message>
    <message>
        <source>%1 quotation changed both here and there is kept in both versions (folder &quot;Merge conflicts&quot;)</source>
        <translation>%1 hier und dort geändertes Zitat bleibt in beiden Fassungen erhalten (Ordner &quot;Merge conflicts&quot;)</translation>
    </message>
    <message>
        <source>%1 quotations changed both here and there are kept in both versions (folder &quot;Merge conflicts&quot;)</source>
        <translation>%1 hier und dort geänderte Zitate bleiben in beiden Fassungen erhalten (Ordner &quot;Merge conflicts&quot;)</translation>
    </message>
</context>
<context>
    <name>DatabaseSession</name>
    <message>
        <source>the database is in use by %1; it was not saved over</source>
        <translation>die Datenbank wird von %1 verwendet; sie wurde nicht überschrieben</translation>
    </message>
    <message>
        <source>the database could not be locked (%1)</source>
        <translation>die Datenbank konnte nicht gesperrt werden (%1)</translation>
    </message>
    <message>
        <source>The database name &quot;%1&quot; kept in the settings cannot be the name of a folder in the data folder, so the database &quot;%2&quot; was opened instead.</source>
        <translation>Der in den Einstellungen gespeicherte Datenbankname &quot;%1&quot; kann nicht der Name eines Ordners im Datenordner sein, daher wurde stattdessen die Datenbank &quot;%2&quot; geöffnet.</translation>
    </message>
    <message>
        <source>the database is still being opened</source>
        <translation>die Datenbank wird noch geöffnet</translation>
    </message>
    <message>
        <source>Making today&apos;s backup...</source>
        <translation>Die heutige Sicherung wird angelegt...</translation>
    </message>
    <message>
        <source>Compacting the quotes file...</source>
        <translation>Die Zitatdatei wird verdichtet...</translation>
    </message>
    <message>
        <source>the database&apos;s files were changed by another program and cannot be read whole (%1); nothing is written over them until they can</source>
        <translation>die Dateien der Datenbank wurden von einem anderen Programm geändert und lassen sich nicht ganz lesen (%1); bis dahin wird nichts darüber geschrieben</translation>
    </message>
    <message>
        <source>From the conflict copies a sync tool left: %1</source>
        <translation>Aus den Konfliktkopien eines Sync-Programms: %1</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Making a backup...</source>
        <translation>Sicherung wird angelegt...</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>&quot;%1&quot; in %2 is not a date. Type a date such as %3 or %4, or leave the field empty.</source>
        <translation>&quot;%1&quot; im Feld &quot;%2&quot; ist kein Datum. Geben Sie ein Datum wie %3 oder %4 ein oder lassen Sie das Feld leer.</translation>
    </message>
</context>
<context>
    <name>DuplicatesDialog</name>
    <message>
        <source>Pithbook - Duplicate Quotations</source>
        <translation>Pithbook - Doppelte Zitate</translation>
    </message>
    <message>
        <source>Texts alike at &amp;least:</source>
        <translation>Texte ähnlich zu &amp;mindestens:</translation>
    </message>
    <message>
        <source>100 %: the same text once case, spaces and punctuation are set aside; less: texts sharing that much of their wording</source>
        <translation>100 %: derselbe Text ohne Rücksicht auf Groß- und Kleinschreibung, Leerzeichen und Satzzeichen; weniger: Texte, die so viel ihres Wortlauts teilen</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Quotation</source>
        <translation>Zitat</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>&amp;Keep This One, Delete the Others</source>
        <translation>Dieses &amp;behalten, die anderen löschen</translation>
    </message>
    <message>
        <source>The selected quotation stays and is filed in the folders of the others, which are deleted (Edit &gt; Undo brings them back)</source>
        <translation>Das gewählte Zitat bleibt und wird in den Ordnern der anderen abgelegt, die gelöscht werden (Bearbeiten &gt; Rückgängig holt sie zurück)</translation>
    </message>
    <message>
        <source>%1 quotations</source>
        <translation>%1 Zitate</translation>
    </message>
    <message>
        <source>No duplicate quotations were found.</source>
        <translation>Es wurden keine doppelten Zitate gefunden.</translation>
    </message>
    <message>
        <source>%1 group(s), %2 quotations. Select the one to keep in a group.</source>
        <translation>%1 Gruppe(n), %2 Zitate. Wählen Sie in einer Gruppe das Zitat, das bleiben soll.</translation>
    </message>
    <message>
        <source>No duplicate quotations are left.</source>
        <translation>Es sind keine doppelten Zitate mehr übrig.</translation>
    </message>
    <message>
        <source>%1 group(s) left.</source>
        <translation>%1 Gruppe(n) übrig.</translation>
    </message>
    <message>
        <source>Looking for duplicates among %L1 quotations...</source>
        <translation>Suche nach Duplikaten unter %L1 Zitaten...</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>the lock file %1 is a symbolic link</source>
        <translation>die Sperrdatei %1 ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be made: %2</source>
        <translation>die Sperrdatei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be locked: %2</source>
        <translation>%1 kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>%1 keeps changing</source>
        <translation>%1 ändert sich ständig</translation>
    </message>
</context>
<context>
    <name>FolderRules</name>
    <message>
        <source>There is already an item with this name. If you want to have duplicate names, you need to adjust your settings in Pithbook.</source>
        <translation>Es gibt bereits einen Eintrag mit diesem Namen. Wenn Sie doppelte Namen zulassen möchten, müssen Sie die Einstellungen von Pithbook anpassen.</translation>
    </message>
    <message>
        <source>This contains sub-folders that may have data. Are you sure you want to delete &quot;%1&quot; ?</source>
        <translation>Dieser Ordner enthält Unterordner, die Daten enthalten können. Möchten Sie &quot;%1&quot; wirklich löschen?</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Are you sure you want to delete this folder?</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Möchten Sie diesen Ordner wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;title&gt;Page not found&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h2&gt;Page not found&lt;/h2&gt;&lt;p&gt;The help page &quot;%1&quot; could not be found.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;Pithbook Help contents&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;title&gt;Seite nicht gefunden&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h2&gt;Seite nicht gefunden&lt;/h2&gt;&lt;p&gt;Die Hilfeseite &quot;%1&quot; wurde nicht gefunden.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;Inhalt der Pithbook-Hilfe&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Pithbook Help</source>
        <translation>Pithbook-Hilfe</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>S&amp;tartseite</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>HistoryComboBox</name>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Remove This Item From History</source>
        <translation>Diesen Eintrag aus dem Verlauf entfernen</translation>
    </message>
    <message>
        <source>Clear All Items From History</source>
        <translation>Alle Einträge aus dem Verlauf entfernen</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this item from the combobox list?</source>
        <translation>Möchten Sie diesen Eintrag wirklich aus der Liste entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all the items in this combobox list?</source>
        <translation>Möchten Sie wirklich alle Einträge aus dieser Liste entfernen?</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Pithbook - History</source>
        <translation>Pithbook - Verlauf</translation>
    </message>
    <message>
        <source>Choose a step to go back or forward to:</source>
        <translation>Wählen Sie den Schritt, zu dem Sie zurück- oder vorgehen wollen:</translation>
    </message>
    <message>
        <source>The database as opened</source>
        <translation>Die Datenbank wie geöffnet</translation>
    </message>
    <message>
        <source>Undone; Redo makes it again</source>
        <translation>Rückgängig gemacht; Wiederholen macht ihn erneut</translation>
    </message>
</context>
<context>
    <name>ImportField</name>
    <message>
        <source>Unused</source>
        <translation>Nicht verwendet</translation>
    </message>
    <message>
        <source>Source of quotation</source>
        <translation>Quelle des Zitats</translation>
    </message>
    <message>
        <source>Quotation text</source>
        <translation>Zitattext</translation>
    </message>
    <message>
        <source>Date of quotation</source>
        <translation>Datum des Zitats</translation>
    </message>
    <message>
        <source>Authors firstname</source>
        <translation>Vorname des Autors</translation>
    </message>
    <message>
        <source>Authors surname</source>
        <translation>Nachname des Autors</translation>
    </message>
    <message>
        <source>Authors birthdate</source>
        <translation>Geburtsdatum des Autors</translation>
    </message>
    <message>
        <source>Authors deathdate</source>
        <translation>Sterbedatum des Autors</translation>
    </message>
    <message>
        <source>Authors e-mail</source>
        <translation>E-Mail des Autors</translation>
    </message>
    <message>
        <source>Authors home page URL</source>
        <translation>Homepage-URL des Autors</translation>
    </message>
    <message>
        <source>Authors description</source>
        <translation>Beschreibung des Autors</translation>
    </message>
    <message>
        <source>Quotes folder category name</source>
        <translation>Name des Zitatordners (Kategorie)</translation>
    </message>
    <message>
        <source>Author &quot;Surname, Forename&quot;</source>
        <translation>Autor &quot;Nachname, Vorname&quot;</translation>
    </message>
</context>
<context>
    <name>ImportWindow</name>
    <message>
        <source>Please define which columns data goes to which field by clicking on the column headers.</source>
        <translation>Legen Sie durch Klicken auf die Spaltenköpfe fest, welche Spalte in welches Feld übernommen wird.</translation>
    </message>
    <message>
        <source>Pithbook - Import Quotes from File</source>
        <translation>Pithbook - Zitate aus Datei importieren</translation>
    </message>
    <message>
        <source>This grid will only show the first few lines of the file. When you press OK, the whole file will be imported.</source>
        <translation>Diese Tabelle zeigt nur die ersten Zeilen der Datei. Wenn Sie auf OK klicken, wird die gesamte Datei importiert.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Western (Windows-1252)</source>
        <translation>Westeuropäisch (Windows-1252)</translation>
    </message>
    <message>
        <source>Read the file as:</source>
        <translation>Datei lesen als:</translation>
    </message>
    <message>
        <source>Skip quotations already in the database</source>
        <translation>Zitate überspringen, die bereits in der Datenbank sind</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Spezial</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2. Nothing was imported.</source>
        <translation>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>Importing quotes...</source>
        <translation>Zitate werden importiert...</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 Zeilen</translation>
    </message>
</context>
<context>
    <name>MenuBuilder</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Reopen</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Change Color Theme...</source>
        <translation>&amp;Farbschema ändern...</translation>
    </message>
    <message>
        <source>&amp;Navigator</source>
        <translation>&amp;Navigator</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>Weitere...</translation>
    </message>
    <message>
        <source>&amp;Authors</source>
        <translation>A&amp;utoren</translation>
    </message>
    <message>
        <source>&amp;Quotations</source>
        <translation>&amp;Zitate</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Go to folder markers</source>
        <translation>Zu Ordnermarkierungen springen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Open an Existing Database</source>
        <translation>Vorhandene Datenbank öffnen</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Pithbook - </source>
        <translation>Pithbook - </translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>MessageWindow</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>NavigatorController</name>
    <message>
        <source>Change Folder Icon...</source>
        <translation>Ordnersymbol ändern...</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>Weitere...</translation>
    </message>
    <message>
        <source>Folder %1</source>
        <translation>Ordner %1</translation>
    </message>
    <message>
        <source>Change Folder Flag Marker...</source>
        <translation>Ordner-Flaggenmarkierung ändern...</translation>
    </message>
    <message>
        <source>Not Marked</source>
        <translation>Nicht markiert</translation>
    </message>
    <message>
        <source>Flag %1</source>
        <translation>Flagge %1</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>New Subfolder</source>
        <translation>Neuer Unterordner</translation>
    </message>
    <message>
        <source>Rename Folder</source>
        <translation>Ordner umbenennen</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Change Folder Text Color...</source>
        <translation>Ordner-Textfarbe ändern...</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Do Not Delete</source>
        <translation>&amp;Nicht löschen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Folder Icon</source>
        <translation>Ordnersymbol</translation>
    </message>
    <message>
        <source>Folder Flag</source>
        <translation>Ordnermarkierung</translation>
    </message>
    <message>
        <source>Folder Colour</source>
        <translation>Ordnerfarbe</translation>
    </message>
</context>
<context>
    <name>NavigatorMoves</name>
    <message>
        <source>Are you sure you want to copy this folder and it&apos;s sub-folders to the clipboard?</source>
        <translation>Möchten Sie diesen Ordner und seine Unterordner wirklich in die Zwischenablage kopieren?</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Do Not Copy</source>
        <translation>&amp;Nicht kopieren</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Are you sure you want to cut this folder and it&apos;s sub-folders to the clipboard?</source>
        <translation>Möchten Sie diesen Ordner und seine Unterordner wirklich ausschneiden und in die Zwischenablage legen?</translation>
    </message>
    <message>
        <source>&amp;Do Not Cut</source>
        <translation>&amp;Nicht ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>Aus&amp;schneiden</translation>
    </message>
    <message>
        <source>&quot;
<byte value="xd"/>
<byte value="xd"/>There is already an item with this name within this folder. If you want to have duplicate items, you need to adjust your settings in Pithbook.</source>
        <translation>&quot;
<byte value="xd"/>
<byte value="xd"/>In diesem Ordner gibt es bereits einen Eintrag mit diesem Namen. Wenn Sie doppelte Einträge zulassen möchten, müssen Sie die Einstellungen von Pithbook anpassen.</translation>
    </message>
    <message>
        <source>Move Folder</source>
        <translation>Ordner verschieben</translation>
    </message>
    <message>
        <source>Paste Folder</source>
        <translation>Ordner einfügen</translation>
    </message>
</context>
<context>
    <name>PageSetupDialog</name>
    <message>
        <source>Change the font name, color, size and style</source>
        <translation>Schriftart, -farbe, -größe und -stil ändern</translation>
    </message>
    <message>
        <source>Ovix Pithbook - Print Page Setup</source>
        <translation>Ovix Pithbook - Druckseite einrichten</translation>
    </message>
    <message>
        <source> Header </source>
        <translation> Kopfzeile </translation>
    </message>
    <message>
        <source>Print this header on the top of each page</source>
        <translation>Diese Kopfzeile oben auf jeder Seite drucken</translation>
    </message>
    <message>
        <source>Header text</source>
        <translation>Kopfzeilentext</translation>
    </message>
    <message>
        <source> Footer </source>
        <translation> Fußzeile </translation>
    </message>
    <message>
        <source>Print this footer on the bottom of each page</source>
        <translation>Diese Fußzeile unten auf jeder Seite drucken</translation>
    </message>
    <message>
        <source>Footer text</source>
        <translation>Fußzeilentext</translation>
    </message>
    <message>
        <source>P&amp;review</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source> Margins </source>
        <translation> Ränder </translation>
    </message>
    <message>
        <source>Left margin</source>
        <translation>Linker Rand</translation>
    </message>
    <message>
        <source>Right margin</source>
        <translation>Rechter Rand</translation>
    </message>
    <message>
        <source>Top margin</source>
        <translation>Oberer Rand</translation>
    </message>
    <message>
        <source>Bottom margin</source>
        <translation>Unterer Rand</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>mm</translation>
    </message>
    <message>
        <source> Details To Print </source>
        <translation> Zu druckende Angaben </translation>
    </message>
    <message>
        <source>Author name</source>
        <translation>Name des Autors</translation>
    </message>
    <message>
        <source>Author birth/death dates</source>
        <translation>Lebensdaten des Autors</translation>
    </message>
    <message>
        <source>Year of quote</source>
        <translation>Jahr des Zitats</translation>
    </message>
    <message>
        <source>Rating of quote</source>
        <translation>Bewertung des Zitats</translation>
    </message>
    <message>
        <source>Source of quote</source>
        <translation>Quelle des Zitats</translation>
    </message>
    <message>
        <source> Format Of Quote </source>
        <translation> Format des Zitats </translation>
    </message>
    <message>
        <source>Text of Quotation or Comment</source>
        <translation>Text des Zitats oder Kommentars</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Schrift...</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Insert a special variable...</source>
        <translation>Eine spezielle Variable einfügen...</translation>
    </message>
    <message>
        <source>Left-aligned</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Right-aligned</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Page count</source>
        <translation>Seitenanzahl</translation>
    </message>
    <message>
        <source>Current date</source>
        <translation>Aktuelles Datum</translation>
    </message>
    <message>
        <source>Current time</source>
        <translation>Aktuelle Uhrzeit</translation>
    </message>
    <message>
        <source>Note title/name</source>
        <translation>Titel/Name der Notiz</translation>
    </message>
    <message>
        <source>Colour...</source>
        <translation>Farbe...</translation>
    </message>
    <message>
        <source>Change the colour of the text</source>
        <translation>Textfarbe ändern</translation>
    </message>
</context>
<context>
    <name>PrintPreviewDialog</name>
    <message>
        <source>Zoom: %1% </source>
        <translation>Zoom: %1% </translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Ovix Pithbook - Print Preview</source>
        <translation>Ovix Pithbook - Druckvorschau</translation>
    </message>
    <message>
        <source>Go to page:</source>
        <translation>Gehe zu Seite:</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom to 100%</source>
        <translation>Auf 100% zoomen</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Drucker einrichten</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; could not be started. Check that it is installed and switched on, then print again.</source>
        <translation>Der Drucker &quot;%1&quot; konnte nicht gestartet werden. Prüfen Sie, ob er installiert und eingeschaltet ist, und drucken Sie dann erneut.</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Pithbook cannot be run directly from a read-only drive.</source>
        <translation>Pithbook kann nicht direkt von einem schreibgeschützten Laufwerk ausgeführt werden.</translation>
    </message>
    <message>
        <source>Pithbook cannot make its data folder %1.</source>
        <translation>Pithbook kann seinen Datenordner %1 nicht anlegen.</translation>
    </message>
    <message>
        <source>Databases were found beside the program, in %1.

Move them to %2, where updating or removing the program leaves them alone? Keep them here only for a portable copy.</source>
        <translation>Neben dem Programm wurden Datenbanken gefunden, in %1.

Sollen sie nach %2 verschoben werden, wo ein Aktualisieren oder Entfernen des Programms sie nicht berührt? Lassen Sie sie nur für eine portable Kopie hier.</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
    <message>
        <source>&amp;Keep here</source>
        <translation>&amp;Hier lassen</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Verschieben</translation>
    </message>
    <message>
        <source>These were not moved and stay in %1: %2.%3</source>
        <translation>Diese wurden nicht verschoben und bleiben in %1: %2.%3</translation>
    </message>
    <message>
        <source>Pithbook cannot mark its folder for portable use: %1. The question comes again at the next start.</source>
        <translation>Pithbook kann seinen Ordner nicht für die portable Nutzung kennzeichnen: %1. Die Frage kommt beim nächsten Start wieder.</translation>
    </message>
</context>
<context>
    <name>QuoteColumn</name>
    <message>
        <source>Num</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Rtg %</source>
        <translation>Bew. %</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Quotation</source>
        <translation>Zitat</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Edition</source>
        <translation>Auflage</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Publisher</source>
        <translation>Verlag</translation>
    </message>
    <message>
        <source>City/Location</source>
        <translation>Stadt/Ort</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Copyright Date</source>
        <translation>Copyright-Datum</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
</context>
<context>
    <name>QuoteListModel</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>%1BC</source>
        <translation>%1 v. Chr.</translation>
    </message>
    <message>
        <source>%1AD</source>
        <translation>%1</translation>
    </message>
</context>
<context>
    <name>QuoteListView</name>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Bewertung</translation>
    </message>
    <message>
        <source>Date of Quote</source>
        <translation>Datum des Zitats</translation>
    </message>
    <message>
        <source>Quotation</source>
        <translation>Zitat</translation>
    </message>
    <message>
        <source>Name of Author</source>
        <translation>Name des Autors</translation>
    </message>
    <message>
        <source>Source of Quote</source>
        <translation>Quelle des Zitats</translation>
    </message>
    <message>
        <source>Edition</source>
        <translation>Auflage</translation>
    </message>
    <message>
        <source>Page Number</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Publishers name</source>
        <translation>Name des Verlags</translation>
    </message>
    <message>
        <source>City/Location</source>
        <translation>Stadt/Ort</translation>
    </message>
    <message>
        <source>Copyright Date</source>
        <translation>Copyright-Datum</translation>
    </message>
    <message>
        <source>Show or hide selective columns</source>
        <translation>Einzelne Spalten ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RandomQuoteWindow</name>
    <message>
        <source>Ovix - Pithbook / Random Quote</source>
        <translation>Ovix - Pithbook / Zufälliges Zitat</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Get Another Quote</source>
        <translation>Anderes Zitat anzeigen</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Copy selected text</source>
        <translation>Ausgewählten Text kopieren</translation>
    </message>
    <message>
        <source>Copy full quote (includes author)</source>
        <translation>Vollständiges Zitat kopieren (mit Autor)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Another quote</source>
        <translation>&amp;Weiteres Zitat</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>SearchResultsModel</name>
    <message>
        <source>Num</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Auszug</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>SearchWindow</name>
    <message>
        <source>Pithbook / Advanced Search</source>
        <translation>Pithbook / Erweiterte Suche</translation>
    </message>
    <message>
        <source>Search for text in your database. After starting the search, the results are displayed in the grid below. Double click on the result to go to the quote.</source>
        <translation>Suchen Sie nach Text in Ihrer Datenbank. Nach dem Start der Suche werden die Ergebnisse in der Tabelle unten angezeigt. Doppelklicken Sie auf ein Ergebnis, um zum Zitat zu gelangen.</translation>
    </message>
    <message>
        <source>Search for a Quote containing the text:</source>
        <translation>Nach einem Zitat mit folgendem Text suchen:</translation>
    </message>
    <message>
        <source>Text to search for</source>
        <translation>Zu suchender Text</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Ganze Wörter</translation>
    </message>
    <message>
        <source>Search for Authors last name:</source>
        <translation>Nach Nachname des Autors suchen:</translation>
    </message>
    <message>
        <source>Author&apos;s last name to search for</source>
        <translation>Zu suchender Nachname des Autors</translation>
    </message>
    <message>
        <source>Search all folders</source>
        <translation>Alle Ordner durchsuchen</translation>
    </message>
    <message>
        <source>Select a folder to search in:</source>
        <translation>Zu durchsuchenden Ordner auswählen:</translation>
    </message>
    <message>
        <source>Choose a mailbox folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Also search sub-folders</source>
        <translation>Auch Unterordner durchsuchen</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erstes</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letztes</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriges</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächstes</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Start Search</source>
        <translation>Suche s&amp;tarten</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Remove this item from history</source>
        <translation>Diesen Eintrag aus dem Verlauf entfernen</translation>
    </message>
    <message>
        <source>Clear all items from history</source>
        <translation>Alle Einträge aus dem Verlauf entfernen</translation>
    </message>
    <message>
        <source>Please choose a folder to search.</source>
        <translation>Bitte wählen Sie einen Ordner, der durchsucht werden soll.</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message>
        <source>No matching results found.</source>
        <translation>Keine passenden Ergebnisse gefunden.</translation>
    </message>
    <message>
        <source>1 result. Double click on an item to go to quote.</source>
        <translation>1 Ergebnis. Doppelklicken Sie auf einen Eintrag, um zum Zitat zu gelangen.</translation>
    </message>
    <message>
        <source> results. Double click on an item to go to quote.</source>
        <translation> Ergebnisse. Doppelklicken Sie auf einen Eintrag, um zum Zitat zu gelangen.</translation>
    </message>
    <message>
        <source> seconds</source>
        <translation> Sekunden</translation>
    </message>
    <message>
        <source>Ignore accents</source>
        <translation>Akzente ignorieren</translation>
    </message>
    <message>
        <source>Find letters with or without their accents: &quot;cafe&quot; finds &quot;café&quot;, &quot;lodz&quot; finds &quot;Łódź&quot;</source>
        <translation>Findet Buchstaben mit oder ohne Akzente: &quot;cafe&quot; findet &quot;café&quot;, &quot;lodz&quot; findet &quot;Łódź&quot;</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>is not a number (0 for off, 1 for on)</source>
        <translation>keine Zahl ist (0 für aus, 1 für ein)</translation>
    </message>
    <message>
        <source>is not a whole number</source>
        <translation>keine ganze Zahl ist</translation>
    </message>
    <message>
        <source>is not text</source>
        <translation>kein Text ist</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; has a value that %2; %3.</source>
        <translation>Die Einstellung &quot;%1&quot; hat einen Wert, der %2; %3.</translation>
    </message>
    <message>
        <source>it is left out</source>
        <translation>sie wird ausgelassen</translation>
    </message>
    <message>
        <source>its default is used</source>
        <translation>der Standardwert wird verwendet</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; could not be read; the default settings are used.</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; konnte nicht gelesen werden; es werden die Standardeinstellungen verwendet.</translation>
    </message>
    <message>
        <source>Some lines of the settings file &quot;%1&quot; could not be read and will be left out when the settings are next saved.</source>
        <translation>Einige Zeilen der Einstellungsdatei &quot;%1&quot; konnten nicht gelesen werden und werden beim nächsten Speichern der Einstellungen ausgelassen.</translation>
    </message>
    <message>
        <source>Some lines of the settings file &quot;%1&quot; could not be read; a copy of the file was kept as &quot;%2&quot;.</source>
        <translation>Einige Zeilen der Einstellungsdatei &quot;%1&quot; konnten nicht gelesen werden; eine Kopie der Datei wurde als &quot;%2&quot; aufbewahrt.</translation>
    </message>
    <message>
        <source>The settings could not be saved in &quot;%1&quot;: it or its folder cannot be written.</source>
        <translation>Die Einstellungen konnten nicht in &quot;%1&quot; gespeichert werden: Die Datei oder ihr Ordner ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>Pithbook could not be set to start when you log in: %1.%2</source>
        <translation>Pithbook konnte nicht so eingerichtet werden, dass es bei der Anmeldung startet: %1.%2</translation>
    </message>
    <message>
        <source>Pithbook could not be kept from starting when you log in: %1.%2</source>
        <translation>Der automatische Start von Pithbook bei der Anmeldung konnte nicht abgeschaltet werden: %1.%2</translation>
    </message>
</context>
<context>
    <name>StatusCounts</name>
    <message>
        <source> Folders: %1</source>
        <translation> Ordner: %1</translation>
    </message>
    <message>
        <source> Quotes: %1</source>
        <translation> Zitate: %1</translation>
    </message>
    <message>
        <source> Authors: %1</source>
        <translation> Autoren: %1</translation>
    </message>
    <message>
        <source> DB Size: </source>
        <translation> DB-Größe: </translation>
    </message>
</context>
<context>
    <name>TAuthorForm</name>
    <message>
        <source>Pithbook - Add/Edit Author Details</source>
        <translation>Pithbook - Autorenangaben hinzufügen/bearbeiten</translation>
    </message>
    <message>
        <source>A date such as %1; empty when not known</source>
        <translation>Ein Datum wie %1; leer, wenn unbekannt</translation>
    </message>
    <message>
        <source>Send an e-mail</source>
        <translation>E-Mail senden</translation>
    </message>
    <message>
        <source>Open the home page in the browser</source>
        <translation>Homepage im Browser öffnen</translation>
    </message>
    <message>
        <source>Author&apos;s Surname</source>
        <translation>Nachname des Autors</translation>
    </message>
    <message>
        <source>Author&apos;s Firstname</source>
        <translation>Vorname des Autors</translation>
    </message>
    <message>
        <source>Date Of Birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Date Of Death</source>
        <translation>Sterbedatum</translation>
    </message>
    <message>
        <source>Contact E-mail</source>
        <translation>Kontakt-E-Mail</translation>
    </message>
    <message>
        <source>Home Page URL</source>
        <translation>Homepage-URL</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Please enter an author name.</source>
        <translation>Bitte geben Sie einen Autorennamen ein.</translation>
    </message>
    <message>
        <source>An author already exists under this name.</source>
        <translation>Unter diesem Namen gibt es bereits einen Autor.</translation>
    </message>
</context>
<context>
    <name>TMain</name>
    <message>
        <source>Ovix - Pithbook</source>
        <translation>Ovix - Pithbook</translation>
    </message>
    <message>
        <source>Main toolbar</source>
        <translation>Hauptwerkzeugleiste</translation>
    </message>
    <message>
        <source>Second toolbar</source>
        <translation>Zweite Werkzeugleiste</translation>
    </message>
    <message>
        <source> Navigator</source>
        <translation> Navigator</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source> Authors</source>
        <translation> Autoren</translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>Autoren</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>For additional help and direct customer support from Ovix, contact:</source>
        <translation>Weitere Hilfe und direkten Kundensupport von Ovix erhalten Sie hier:</translation>
    </message>
    <message>
        <source>Pithbook version %1
%2</source>
        <translation>Pithbook Version %1
%2</translation>
    </message>
    <message>
        <source>Quotations</source>
        <translation>Zitate</translation>
    </message>
    <message>
        <source> Quote Preview</source>
        <translation> Zitatvorschau</translation>
    </message>
    <message>
        <source>Quotation text</source>
        <translation>Zitattext</translation>
    </message>
    <message>
        <source> Folders: 0</source>
        <translation> Ordner: 0</translation>
    </message>
    <message>
        <source> Quotes: 0</source>
        <translation> Zitate: 0</translation>
    </message>
    <message>
        <source> Authors: 0</source>
        <translation> Autoren: 0</translation>
    </message>
    <message>
        <source> DB Size: 000.0 MB</source>
        <translation> DB-Größe: 000,0 MB</translation>
    </message>
    <message>
        <source>Search for:  </source>
        <translation>Suchen nach:  </translation>
    </message>
    <message>
        <source>Quick search</source>
        <translation>Schnellsuche</translation>
    </message>
    <message>
        <source>Ovix - Pithbook / </source>
        <translation>Ovix - Pithbook / </translation>
    </message>
    <message>
        <source>Switch to Horizontal Normal View</source>
        <translation>Zur horizontalen Normalansicht wechseln</translation>
    </message>
    <message>
        <source>Switch to Vertical Small View</source>
        <translation>Zur vertikalen Kompaktansicht wechseln</translation>
    </message>
    <message>
        <source>Add a New Author</source>
        <translation>Neuen Autor hinzufügen</translation>
    </message>
    <message>
        <source>Edit Selected Author</source>
        <translation>Ausgewählten Autor bearbeiten</translation>
    </message>
    <message>
        <source>Delete Selected Author</source>
        <translation>Ausgewählten Autor löschen</translation>
    </message>
    <message>
        <source>Send E-mail to Selected Author</source>
        <translation>E-Mail an ausgewählten Autor senden</translation>
    </message>
    <message>
        <source>Launch Author&apos;s Home Page in Browser</source>
        <translation>Homepage des Autors im Browser öffnen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Do&amp;n&apos;t Delete</source>
        <translation>&amp;Nicht löschen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>%1 has no quotations.</source>
        <translation>%1 hat keine Zitate.</translation>
    </message>
    <message>
        <source>Today&apos;s backup of the database could not be made before saving: %1.<byte value="xd"/>
<byte value="xd"/>
The database itself was saved as usual.</source>
        <translation>Die heutige Sicherung der Datenbank konnte vor dem Speichern nicht erstellt werden: %1.<byte value="xd"/>
<byte value="xd"/>
Die Datenbank selbst wurde wie gewohnt gespeichert.</translation>
    </message>
    <message>
        <source>The database could not be locked against other programs: %1.<byte value="xd"/>
<byte value="xd"/>
It is open, but nothing is saved until it can be locked (free some disk space, then save again).</source>
        <translation>Die Datenbank konnte nicht gegen andere Programme gesperrt werden: %1.<byte value="xd"/>
<byte value="xd"/>
Sie ist geöffnet, aber es wird nichts gespeichert, bis sie gesperrt werden kann (geben Sie etwas Speicherplatz frei und speichern Sie dann erneut).</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; has no backups yet.<byte value="xd"/>
<byte value="xd"/>
Pithbook makes one at the first save of each day and before changes to many quotations at once.</source>
        <translation>Für die Datenbank &quot;%1&quot; gibt es noch keine Sicherungen.<byte value="xd"/>
<byte value="xd"/>
Pithbook erstellt eine beim ersten Speichern jedes Tages und vor Änderungen an vielen Zitaten auf einmal.</translation>
    </message>
    <message>
        <source>Do you want to replace the database &quot;%1&quot; with its backup of %2?<byte value="xd"/>
<byte value="xd"/>
The database as it is now is kept as a backup first.</source>
        <translation>Möchten Sie die Datenbank &quot;%1&quot; durch ihre Sicherung vom %2 ersetzen?<byte value="xd"/>
<byte value="xd"/>
Der aktuelle Stand der Datenbank wird zuvor als Sicherung aufbewahrt.</translation>
    </message>
    <message>
        <source>The backup could not be restored: %1.<byte value="xd"/>
<byte value="xd"/>
The database was left as it was.</source>
        <translation>Die Sicherung konnte nicht wiederhergestellt werden: %1.<byte value="xd"/>
<byte value="xd"/>
Die Datenbank wurde nicht verändert.</translation>
    </message>
    <message>
        <source>Add a New Quote</source>
        <translation>Neues Zitat hinzufügen</translation>
    </message>
    <message>
        <source>Edit Selected Quote Details</source>
        <translation>Angaben zum ausgewählten Zitat bearbeiten</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Copy Selected Text</source>
        <translation>Ausgewählten Text kopieren</translation>
    </message>
    <message>
        <source>Copy Full Quote Text to Clipboard</source>
        <translation>Vollständigen Zitattext in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Change Font Size and Style of Quote</source>
        <translation>Schriftgröße und -stil des Zitats ändern</translation>
    </message>
    <message>
        <source>Change Text Color...</source>
        <translation>Textfarbe ändern...</translation>
    </message>
    <message>
        <source>Remove Custom Color</source>
        <translation>Benutzerdefinierte Farbe entfernen</translation>
    </message>
    <message>
        <source>Delete Selected Quote(s)</source>
        <translation>Ausgewählte Zitate löschen</translation>
    </message>
    <message>
        <source>Change Icon of Selected</source>
        <translation>Symbol der Auswahl ändern</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Kein Symbol</translation>
    </message>
    <message>
        <source>Hot icon %1</source>
        <translation>Symbol %1</translation>
    </message>
    <message>
        <source>Mark as No Icon</source>
        <translation>Symbol entfernen</translation>
    </message>
    <message>
        <source>Rated As</source>
        <translation>Bewertet mit</translation>
    </message>
    <message>
        <source>Unrated</source>
        <translation>Nicht bewertet</translation>
    </message>
    <message>
        <source>Remove Font Style</source>
        <translation>Schriftstil entfernen</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Copy Quote Text to Clipboard</source>
        <translation>Zitattext in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Pithbook</source>
        <translation>Pithbook</translation>
    </message>
    <message>
        <source>Opening the database &quot;%1&quot;...</source>
        <translation>Datenbank &quot;%1&quot; wird geöffnet...</translation>
    </message>
    <message>
        <source>The folder for the database &quot;%1&quot; could not be made in %2.</source>
        <translation>Der Ordner für die Datenbank &quot;%1&quot; konnte in %2 nicht angelegt werden.</translation>
    </message>
    <message>
        <source>

Do you want to open another database?</source>
        <translation>

Möchten Sie eine andere Datenbank öffnen?</translation>
    </message>
    <message>
        <source>Ovix Pithbook</source>
        <translation>Ovix Pithbook</translation>
    </message>
    <message>
        <source>Show Random Quote</source>
        <translation>Zufälliges Zitat anzeigen</translation>
    </message>
    <message>
        <source> is no longer at the installed location: </source>
        <translation> befindet sich nicht mehr am Installationsort: </translation>
    </message>
    <message>
        <source>About Ovix Pithbook</source>
        <translation>Über Ovix Pithbook</translation>
    </message>
    <message>
        <source>The hot key %1 that adds a quotation could not be registered: %2. Pithbook works without it; you can choose another key in the settings.</source>
        <translation>Die Tastenkombination %1 zum Hinzufügen eines Zitats konnte nicht registriert werden: %2. Pithbook funktioniert auch ohne sie; Sie können in den Einstellungen eine andere Tastenkombination wählen.</translation>
    </message>
    <message>
        <source>Import From</source>
        <translation>Importieren aus</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Export To</source>
        <translation>Exportieren nach</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written: %2. Nothing was exported.</source>
        <translation>Die Datei &quot;%1&quot; konnte nicht geschrieben werden: %2. Es wurde nichts exportiert.</translation>
    </message>
    <message>
        <source>%1 quotation(s) were exported to &quot;%2&quot;.</source>
        <translation>Es wurden %1 Zitat(e) nach &quot;%2&quot; exportiert.</translation>
    </message>
    <message>
        <source>Preparing the pages...</source>
        <translation>Seiten werden vorbereitet...</translation>
    </message>
    <message>
        <source>Laying out the pages...</source>
        <translation>Seitenlayout wird erstellt...</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF file &quot;%1&quot; could not be written: %2

Nothing was changed. Choose another place and export again.</source>
        <translation>Die PDF-Datei &quot;%1&quot; konnte nicht geschrieben werden: %2

Es wurde nichts geändert. Wählen Sie einen anderen Speicherort und exportieren Sie erneut.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected items?</source>
        <translation>Möchten Sie die ausgewählten Einträge wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you REALLY sure you want to completely remove all quotations?</source>
        <translation>Möchten Sie WIRKLICH alle Zitate vollständig entfernen?</translation>
    </message>
    <message>
        <source>&amp;Do Not remove</source>
        <translation>&amp;Nicht entfernen</translation>
    </message>
    <message>
        <source>&amp;Remove All</source>
        <translation>Alle &amp;entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&quot; was not found in any more matching quotes.</source>
        <translation>&quot; wurde in keinem weiteren Zitat gefunden.</translation>
    </message>
    <message>
        <source>&quot; was not found.</source>
        <translation>&quot; wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>&amp;Do Not Clear</source>
        <translation>&amp;Nicht leeren</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>this desktop does not let a program take a key for itself</source>
        <translation>diese Arbeitsumgebung erlaubt es Programmen nicht, eine Tastenkombination für sich zu belegen</translation>
    </message>
    <message>
        <source>another program already uses it</source>
        <translation>ein anderes Programm verwendet sie bereits</translation>
    </message>
    <message>
        <source>it is not a key combination this desktop knows</source>
        <translation>diese Arbeitsumgebung kennt diese Tastenkombination nicht</translation>
    </message>
    <message>
        <source>The hot key %1 that adds a quotation could not be registered: %2. The setting is kept; Pithbook tries the key again at its next start.</source>
        <translation>Die Tastenkombination %1 zum Hinzufügen eines Zitats konnte nicht registriert werden: %2. Die Einstellung bleibt erhalten; Pithbook versucht es beim nächsten Start erneut.</translation>
    </message>
    <message>
        <source>Quotations are imported into a folder. Make a folder in the Navigator first.</source>
        <translation>Zitate werden in einen Ordner importiert. Legen Sie zuerst im Navigator einen Ordner an.</translation>
    </message>
    <message>
        <source>Import Into Which Folder?</source>
        <translation>In welchen Ordner importieren?</translation>
    </message>
    <message>
        <source>Changes made meanwhile are written as soon as this is done.</source>
        <translation>Änderungen aus der Zwischenzeit werden gespeichert, sobald dies fertig ist.</translation>
    </message>
    <message>
        <source>Remove the Author&apos;s Quotations</source>
        <translation>Zitate des Autors entfernen</translation>
    </message>
    <message>
        <source>Change Rating</source>
        <translation>Bewertung ändern</translation>
    </message>
    <message>
        <source>Change Folders</source>
        <translation>Ordner ändern</translation>
    </message>
    <message>
        <source>Add Quotation</source>
        <translation>Zitat hinzufügen</translation>
    </message>
    <message>
        <source>Edit Quotation</source>
        <translation>Zitat bearbeiten</translation>
    </message>
    <message>
        <source>Change Icon</source>
        <translation>Symbol ändern</translation>
    </message>
    <message>
        <source>Delete Quotation</source>
        <translation>Zitat löschen</translation>
    </message>
    <message>
        <source>Delete %1 Quotations</source>
        <translation>%1 Zitate löschen</translation>
    </message>
    <message>
        <source>Remove All Quotations</source>
        <translation>Alle Zitate entfernen</translation>
    </message>
    <message>
        <source>Change Font</source>
        <translation>Schriftart ändern</translation>
    </message>
    <message>
        <source>Change Colour</source>
        <translation>Farbe ändern</translation>
    </message>
    <message>
        <source>Remove Colour</source>
        <translation>Farbe entfernen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Add Author</source>
        <translation>Autor hinzufügen</translation>
    </message>
    <message>
        <source>Edit Author</source>
        <translation>Autor bearbeiten</translation>
    </message>
    <message>
        <source>Delete Author</source>
        <translation>Autor löschen</translation>
    </message>
    <message>
        <source>Filter the list</source>
        <translation>Liste filtern</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Shows only the quotations whose text, author or source holds what you type (Ctrl+Shift+F; Esc clears)</source>
        <translation>Zeigt nur die Zitate, deren Text, Autor oder Quelle das Eingegebene enthält (Strg+Umschalt+F; Esc leert das Feld)</translation>
    </message>
    <message>
        <source>Quotations (*.csv *.txt *.json *.fortune);;Comma Separated Values files (*.csv);;Text files (*.txt);;Pithbook JSON exports (*.json);;All files (*)</source>
        <translation>Zitate (*.csv *.txt *.json *.fortune);;CSV-Dateien (*.csv);;Textdateien (*.txt);;Pithbook-JSON-Exporte (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be imported: %2.</source>
        <translation>Die Datei „%1“ kann nicht importiert werden: %2.</translation>
    </message>
    <message>
        <source>Keep One of %1 Duplicates</source>
        <translation>Eines von %1 doppelten Zitaten behalten</translation>
    </message>
    <message>
        <source>Comma Separated Values files (*.csv);;Fortune cookie files (*.fortune)</source>
        <translation>CSV-Dateien (*.csv);;Fortune-Dateien (*.fortune)</translation>
    </message>
    <message>
        <source>Paste Quotations</source>
        <translation>Zitate einfügen</translation>
    </message>
    <message>
        <source>Move Quotations</source>
        <translation>Zitate verschieben</translation>
    </message>
</context>
<context>
    <name>TQuoteForm</name>
    <message>
        <source>Ovix - Pithbook / Quote Details</source>
        <translation>Ovix - Pithbook / Zitatdetails</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Remove this item from history</source>
        <translation>Diesen Eintrag aus dem Verlauf entfernen</translation>
    </message>
    <message>
        <source>Clear all items from history</source>
        <translation>Alle Einträge aus dem Verlauf entfernen</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel any changes to this quote?</source>
        <translation>Möchten Sie alle Änderungen an diesem Zitat wirklich verwerfen?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort any changes to this quote?</source>
        <translation>Möchten Sie die Bearbeitung dieses Zitats wirklich abbrechen und alle Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>You must choose at least one category to place this quote into.</source>
        <translation>Sie müssen mindestens einen Ordner auswählen, in dem dieses Zitat abgelegt wird.</translation>
    </message>
    <message>
        <source>Are you sure you want to enter a blank quote?</source>
        <translation>Möchten Sie wirklich ein leeres Zitat eingeben?</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>Date Of Birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Date Of Death</source>
        <translation>Sterbedatum</translation>
    </message>
    <message>
        <source>Date Of Copyright</source>
        <translation>Copyright-Datum</translation>
    </message>
    <message>
        <source>Author&apos;s Surname</source>
        <translation>Nachname des Autors</translation>
    </message>
    <message>
        <source>Author&apos;s Firstname</source>
        <translation>Vorname des Autors</translation>
    </message>
    <message>
        <source>Contact E-mail</source>
        <translation>Kontakt-E-Mail</translation>
    </message>
    <message>
        <source>Home Page URL</source>
        <translation>Homepage-URL</translation>
    </message>
    <message>
        <source>Edition</source>
        <translation>Auflage</translation>
    </message>
    <message>
        <source>Page Number</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Source Of Quote</source>
        <translation>Quelle des Zitats</translation>
    </message>
    <message>
        <source>Publisher&apos;s Name</source>
        <translation>Name des Verlags</translation>
    </message>
    <message>
        <source>City/Location</source>
        <translation>Stadt/Ort</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Quotation Text</source>
        <translation>Zitattext</translation>
    </message>
    <message>
        <source>&amp;Keep Editing</source>
        <translation>&amp;Weiter bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Discard Changes</source>
        <translation>Änderungen &amp;verwerfen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Kein Symbol</translation>
    </message>
    <message>
        <source>Icon %1</source>
        <translation>Symbol %1</translation>
    </message>
    <message>
        <source>Font name, style and size</source>
        <translation>Schriftart, -stil und -größe</translation>
    </message>
    <message>
        <source>Font text color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>A date such as %1; leave empty for none</source>
        <translation>Ein Datum wie %1; leer lassen, wenn keines</translation>
    </message>
    <message>
        <source>Choose an author</source>
        <translation>Autor auswählen</translation>
    </message>
    <message>
        <source>Write to this address</source>
        <translation>An diese Adresse schreiben</translation>
    </message>
    <message>
        <source>Send an e-mail</source>
        <translation>E-Mail senden</translation>
    </message>
    <message>
        <source>Open this page</source>
        <translation>Diese Seite öffnen</translation>
    </message>
    <message>
        <source>Open the home page</source>
        <translation>Homepage öffnen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>BC (Before Christ)</source>
        <translation>v. Chr. (vor Christus)</translation>
    </message>
    <message>
        <source>Favorite Quotation</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Alles leeren</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Delete selected text</source>
        <translation>Ausgewählten Text löschen</translation>
    </message>
    <message>
        <source>Lowercase selected text</source>
        <translation>Ausgewählten Text in Kleinbuchstaben</translation>
    </message>
    <message>
        <source>UPPERCASE selected text</source>
        <translation>Ausgewählten Text in GROSSBUCHSTABEN</translation>
    </message>
    <message>
        <source>Change case of selected to</source>
        <translation>Groß-/Kleinschreibung der Auswahl ändern in</translation>
    </message>
    <message>
        <source>Capitalize</source>
        <translation>Wortanfänge groß</translation>
    </message>
    <message>
        <source>lowercase</source>
        <translation>kleinbuchstaben</translation>
    </message>
    <message>
        <source>UPPERCASE</source>
        <translation>GROSSBUCHSTABEN</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Icon for this quote</source>
        <translation>Symbol für dieses Zitat</translation>
    </message>
    <message>
        <source> Author </source>
        <translation> Autor </translation>
    </message>
    <message>
        <source> Store Quote In Folder(s) </source>
        <translation> Zitat in Ordnern ablegen </translation>
    </message>
    <message>
        <source>Year Of Quote</source>
        <translation>Jahr des Zitats</translation>
    </message>
    <message>
        <source>Rate It - 0 to 100</source>
        <translation>Bewertung - 0 bis 100</translation>
    </message>
    <message>
        <source>Quote Icon:</source>
        <translation>Zitatsymbol:</translation>
    </message>
</context>
<context>
    <name>TSettingsForm</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Minimizing</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Werkzeugleisten</translation>
    </message>
    <message>
        <source>Window/Display</source>
        <translation>Fenster/Anzeige</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Zitate</translation>
    </message>
    <message>
        <source>Ratings Display</source>
        <translation>Bewertungsanzeige</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Tastenkombination</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Run Pithbook when you log in</source>
        <translation>Pithbook bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Show splash graphic</source>
        <translation>Startbild anzeigen</translation>
    </message>
    <message>
        <source>Only allow one Pithbook application to run</source>
        <translation>Nur eine laufende Instanz von Pithbook zulassen</translation>
    </message>
    <message>
        <source>Confirm deletes</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Show a random quote at startup</source>
        <translation>Beim Start ein zufälliges Zitat anzeigen</translation>
    </message>
    <message>
        <source>Backups kept of each database</source>
        <translation>Aufbewahrte Sicherungen je Datenbank</translation>
    </message>
    <message>
        <source> Minimizing </source>
        <translation> Minimieren </translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Minimize to the taskbar/panel</source>
        <translation>In die Taskleiste/Kontrollleiste minimieren</translation>
    </message>
    <message>
        <source>Show Navigator toolbar</source>
        <translation>Navigator-Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Snap Pithbook to the edges of the desktop</source>
        <translation>Pithbook an den Bildschirmrändern einrasten lassen</translation>
    </message>
    <message>
        <source>Number of pixels to edge</source>
        <translation>Abstand zum Rand in Pixeln</translation>
    </message>
    <message>
        <source> Window Position </source>
        <translation> Fensterposition </translation>
    </message>
    <message>
        <source>Always keep Pithbook inside Desktop area</source>
        <translation>Pithbook immer innerhalb der Arbeitsfläche halten</translation>
    </message>
    <message>
        <source>Allow Pithbook to move outside Desktop</source>
        <translation>Pithbook darf über die Arbeitsfläche hinausragen</translation>
    </message>
    <message>
        <source> Window Sizing </source>
        <translation> Fenstergröße </translation>
    </message>
    <message>
        <source>Allow full resizing</source>
        <translation>Uneingeschränkte Größenänderung erlauben</translation>
    </message>
    <message>
        <source>Limit resizing to minimum visibility</source>
        <translation>Größenänderung auf Mindestsichtbarkeit begrenzen</translation>
    </message>
    <message>
        <source>Date and time display format in list:</source>
        <translation>Datums- und Zeitformat in der Liste:</translation>
    </message>
    <message>
        <source>Use ratings color in Quotations display</source>
        <translation>Bewertungsfarben in der Zitatanzeige verwenden</translation>
    </message>
    <message>
        <source>Unrated</source>
        <translation>Nicht bewertet</translation>
    </message>
    <message>
        <source>0 to 9</source>
        <translation>0 bis 9</translation>
    </message>
    <message>
        <source>10 to 19</source>
        <translation>10 bis 19</translation>
    </message>
    <message>
        <source>20 to 29</source>
        <translation>20 bis 29</translation>
    </message>
    <message>
        <source>30 to 39</source>
        <translation>30 bis 39</translation>
    </message>
    <message>
        <source>40 to 49</source>
        <translation>40 bis 49</translation>
    </message>
    <message>
        <source>50 to 59</source>
        <translation>50 bis 59</translation>
    </message>
    <message>
        <source>60 to 69</source>
        <translation>60 bis 69</translation>
    </message>
    <message>
        <source>70 to 79</source>
        <translation>70 bis 79</translation>
    </message>
    <message>
        <source>80 to 89</source>
        <translation>80 bis 89</translation>
    </message>
    <message>
        <source>90 to 100</source>
        <translation>90 bis 100</translation>
    </message>
    <message>
        <source>Use HotKey to add Quotation to current folder</source>
        <translation>Tastenkombination zum Hinzufügen eines Zitats zum aktuellen Ordner verwenden</translation>
    </message>
    <message>
        <source>Assigned hotkey combination</source>
        <translation>Zugewiesene Tastenkombination</translation>
    </message>
    <message>
        <source> Folder Sorting </source>
        <translation> Ordnersortierung </translation>
    </message>
    <message>
        <source>Automatically sort folders by name</source>
        <translation>Ordner automatisch nach Namen sortieren</translation>
    </message>
    <message>
        <source>Do not sort the folders</source>
        <translation>Ordner nicht sortieren</translation>
    </message>
    <message>
        <source> Folder Names </source>
        <translation> Ordnernamen </translation>
    </message>
    <message>
        <source>Allow duplicate folder names in the tree</source>
        <translation>Doppelte Ordnernamen im Baum zulassen</translation>
    </message>
    <message>
        <source>Do not allow the same folder names</source>
        <translation>Gleiche Ordnernamen nicht zulassen</translation>
    </message>
    <message>
        <source> Automatic Folder Scrolling </source>
        <translation> Automatischer Bildlauf im Ordnerbaum </translation>
    </message>
    <message>
        <source>Scroll the contents while dragging items</source>
        <translation>Inhalt beim Ziehen von Einträgen automatisch rollen</translation>
    </message>
    <message>
        <source>Don&apos;t scroll the contents automatically</source>
        <translation>Inhalt nicht automatisch rollen</translation>
    </message>
    <message>
        <source>Show main toolbar</source>
        <translation>Hauptwerkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Show Authors toolbar</source>
        <translation>Autoren-Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Show Quotes Preview panel</source>
        <translation>Zitatvorschau-Bereich anzeigen</translation>
    </message>
    <message>
        <source>Show Navigator/Authors panel</source>
        <translation>Navigator-/Autorenbereich anzeigen</translation>
    </message>
    <message>
        <source>Show status panel</source>
        <translation>Statusleiste anzeigen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Sample Text</source>
        <translation>Beispieltext</translation>
    </message>
    <message>
        <source>Pithbook - Settings</source>
        <translation>Pithbook - Einstellungen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Change color</source>
        <translation>Farbe ändern</translation>
    </message>
    <message>
        <source>use default</source>
        <translation>Standard verwenden</translation>
    </message>
    <message>
        <source>Sets the color to Normal Black</source>
        <translation>Setzt die Farbe auf normales Schwarz</translation>
    </message>
    <message>
        <source>Room for them in MB (0: no limit)</source>
        <translation>Platz dafür in MB (0: unbegrenzt)</translation>
    </message>
</context>
<context>
    <name>TSplash</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>TfChooseAuthor</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Zitate</translation>
    </message>
    <message>
        <source>Choose an Author</source>
        <translation>Autor auswählen</translation>
    </message>
    <message>
        <source>Search for</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfChooseCateg</name>
    <message>
        <source>Choose a folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>UndoController</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
</context>
</TS>
