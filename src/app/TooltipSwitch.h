#pragma once

#include <QObject>

// Turns tooltips off and on for the whole program.
class TooltipSwitch : public QObject
{
    Q_OBJECT
public:
    static void setEnabled(bool enabled);
    static bool isEnabled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
