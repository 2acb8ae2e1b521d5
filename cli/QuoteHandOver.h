#pragma once

#include "storage/Records.h"

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Quotations handed from the thread that reads them to a second one that
// writes them out, in batches, so that reading the file and making the
// output (the larger part of an export) go on at the same time. The writer
// sees every quotation once, in the order they were added.
class QuoteHandOver
{
public:
    using Write = std::function<void(const QuoteRecord& q, QByteArrayView text)>;

    explicit QuoteHandOver(Write write) : m_write(std::move(write)), m_filling(new Batch)
    {
        m_writer = std::thread([this] { writeBatches(); });
    }
    ~QuoteHandOver() { finish(); }
    QuoteHandOver(const QuoteHandOver&) = delete;
    QuoteHandOver& operator=(const QuoteHandOver&) = delete;

    // The quotation and its text are copied: both may change once this returns.
    void add(const QuoteRecord& q, QByteArrayView text)
    {
        m_filling->quotes.push_back(q);
        m_filling->texts.append(text);
        m_filling->textEnds.push_back(m_filling->texts.size());
        if (m_filling->texts.size() >= kBatchBytes || m_filling->quotes.size() >= kBatchQuotes)
            handOver();
    }
    // Waits until every quotation added has been written.
    void finish()
    {
        if (!m_writer.joinable())
            return;
        if (!m_filling->quotes.empty())
            handOver();
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_writer.join();
    }

private:
    struct Batch {
        std::vector<QuoteRecord> quotes;
        std::vector<qsizetype> textEnds; // where each text ends in `texts`
        QByteArray texts;
        void clear()
        {
            quotes.clear();
            textEnds.clear();
            texts.resize(0); // keeps its room
        }
    };
    static constexpr qsizetype kBatchBytes = qsizetype(1) << 20;
    static constexpr std::size_t kBatchQuotes = 2048;
    static constexpr std::size_t kBatchesAhead = 4;

    void handOver()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_full.size() < kBatchesAhead; });
        m_full.push_back(std::move(m_filling));
        if (!m_spare.empty()) {
            m_filling = std::move(m_spare.back());
            m_spare.pop_back();
        }
        lock.unlock();
        m_changed.notify_all();
        if (!m_filling)
            m_filling.reset(new Batch);
    }
    void writeBatches()
    {
        for (;;) {
            std::unique_ptr<Batch> batch;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_full.empty() || m_done; });
                if (m_full.empty())
                    return;
                batch = std::move(m_full.front());
                m_full.pop_front();
            }
            m_changed.notify_all();
            qsizetype from = 0;
            for (std::size_t i = 0; i < batch->quotes.size(); ++i) {
                const qsizetype end = batch->textEnds[i];
                m_write(batch->quotes[i],
                        QByteArrayView(batch->texts.constData() + from, end - from));
                from = end;
            }
            batch->clear();
            std::lock_guard lock(m_mutex);
            m_spare.push_back(std::move(batch));
        }
    }

    Write m_write;
    std::unique_ptr<Batch> m_filling; // the reading thread's own
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Batch>> m_full;
    std::vector<std::unique_ptr<Batch>> m_spare;
    bool m_done = false;
    std::thread m_writer;
};
