#pragma once

#include <QDateTime>

#include <optional>

// The clock and the random draws the program uses, so that a test can fix
// what they give.
namespace Clock
{
// The current local date and time, or the time a test set.
QDateTime now();
} // namespace Clock

namespace Random
{
// A whole number from 0 to bound - 1 (bound > 0), or the next one a test queued
// (taken modulo bound).
int bounded(int bound);
} // namespace Random

namespace ChanceSeam
{
// The clock stands at `time` until cleared with an invalid one.
void setNow(const QDateTime& time);
// The next draws answer these, in order.
void queueDraw(int value);
void reset();
} // namespace ChanceSeam
