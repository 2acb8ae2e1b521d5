/*
 * Gives out the time and random numbers, with process-wide overrides that come first while set.
 */
#include "Chance.h"

#include <QList>
#include <QRandomGenerator>

namespace
{
QDateTime g_now;
QList<int> g_draws;
} // namespace

QDateTime Clock::now()
{
    return g_now.isValid() ? g_now : QDateTime::currentDateTime();
}

int Random::bounded(int bound)
{
    Q_ASSERT(bound > 0);
    if (!g_draws.isEmpty()) {
        const int v = g_draws.takeFirst() % bound;
        // The remainder keeps the sign of a negative draw: -1 with bound 6 gives -1, then 5.
        return v < 0 ? v + bound : v;
    }
    return int(QRandomGenerator::global()->bounded(quint32(bound)));
}

void ChanceSeam::setNow(const QDateTime& time)
{
    g_now = time;
}
void ChanceSeam::queueDraw(int value)
{
    g_draws.append(value);
}
void ChanceSeam::reset()
{
    g_now = QDateTime();
    g_draws.clear();
}
