#include "WindowSnap.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The new start of a span [start, start + length) on [lo, hi): its near or
// far end snapped to the matching end of the range when close enough.
int snapSpan(int start, int length, int lo, int hi, const WindowSnapRules& rules)
{
    if (rules.snap && rules.threshold > 0) {
        const int end = start + length;
        if (std::abs(start - lo) <= rules.threshold)
            start = lo;
        else if (std::abs(end - hi) <= rules.threshold)
            start = hi - length;
    }
    if (rules.keepInside) {
        start = std::min(start, hi - length);
        start = std::max(start, lo);
    }
    return start;
}

} // namespace

QPoint SnappedPosition(const QRect& frame, const QRect& area, const WindowSnapRules& rules)
{
    if (!area.isValid())
        return frame.topLeft();
    const int x = snapSpan(frame.x(), frame.width(), area.x(), area.x() + area.width(), rules);
    const int y = snapSpan(frame.y(), frame.height(), area.y(), area.y() + area.height(), rules);
    return {x, y};
}
