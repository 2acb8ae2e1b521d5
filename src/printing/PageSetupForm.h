#pragma once

#include "printing/layout/PageSetup.h"
#include "printing/layout/PageVariables.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

// The page setup dialog: margins, the details printed with each quotation,
// the header and the footer with their fonts, alignment and variables, and
// the font of the quotations. "P&review" and "&Print" hand the values on
// screen to `preview` and `print` and leave the dialog open.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    using Run = std::function<void(const PageSetup& setup, QWidget* parent)>;

    PageSetupDialog(const PageSetup& setup, const PrintDetails& details,
                   const PageVariableValues& sampleValues, QWidget* parent = nullptr);

    void setPreviewAction(Run run) { m_preview = std::move(run); }
    void setPrintAction(Run run) { m_print = std::move(run); }

    // The values on screen.
    PageSetup pageSetup() const;
    PrintDetails details() const;

private:
    struct Part {
        QCheckBox* show = nullptr;
        QLineEdit* text = nullptr;
        QPushButton* font = nullptr;
        QPushButton* color = nullptr;
        QPushButton* insert = nullptr;
        QButtonGroup* alignment = nullptr;
        QLabel* sample = nullptr;
        FontSpec fontSpec;
    };
    QWidget* buildPart(Part& part, const char* prefix, const QString& title,
                       const QString& showCaption, const QString& textCaption);
    QWidget* buildMargins();
    QWidget* buildDetails();
    QWidget* buildBody();
    QMenu* variablesMenu(QLineEdit* edit);
    void chooseFont(FontSpec& setting);
    QPushButton* colorButton(const QString& name, FontSpec& setting, QWidget* parent);
    void fill(const PageSetup& setup, const PrintDetails& details);
    // Margins kept within range; each part's controls enabled with its
    // check box; the samples brought up to date.
    void refresh();
    void refreshPart(Part& part);
    bool eventFilter(QObject* watched, QEvent* event) override;

    PageVariableValues m_sampleValues;
    QSpinBox* m_margins[4] = {};
    QCheckBox* m_details[5] = {};
    QLabel* m_bodySample = nullptr;
    FontSpec m_bodyFont;
    Part m_header;
    Part m_footer;
    Run m_preview;
    Run m_print;
};
