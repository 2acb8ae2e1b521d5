// Linked into every test that has windows: a question no test queued an
// answer for fails the test at once instead of waiting on a window nobody
// sees until the test's time runs out.

#include "ui/Ask.h"

#include <QtGlobal>

namespace
{
const bool installed = [] {
    AskSeam::onUnanswered([](const QString& what) {
        qFatal("A question nobody answered was asked: %s", qPrintable(what));
    });
    return true;
}();
} // namespace
