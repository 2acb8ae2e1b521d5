#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The texts of many quotations packed one after another into a few large
// blocks, instead of one allocation each. Every text handed out is an
// ordinary QByteArray that shares its block through the block's reference
// count (Qt's implicit sharing): it stays valid on its own after the arena
// and all other texts are gone, a copy of it is as good as the original, and
// changing it detaches it first, so no text can change another and nothing
// ever points into freed memory. A block is freed with its last text.
class TextArena
{
public:
    // `expectedBytes` is about how many bytes will be added in all (a bound
    // such as the size of the file being read); it sizes the blocks so that a
    // small file does not take a large block.
    explicit TextArena(qint64 expectedBytes = 0) : m_left(expectedBytes) {}

    // A copy of the bytes in the current block, followed by a zero byte as
    // QByteArray keeps after its data.
    QByteArray add(QByteArrayView text);

    static constexpr qsizetype BlockBytes = qsizetype(16) << 20;

private:
    void newBlock(qsizetype atLeast);

    QByteArray::DataPointer m_block; // its pointer is unused; texts take their own
    char* m_next = nullptr;
    char* m_end = nullptr;
    qint64 m_left;
};
