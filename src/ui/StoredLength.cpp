/*
 * Limits a line edit by the size its text takes once stored, with a validator that measures the
 * whole text at each change.
 */
#include "StoredLength.h"

#include "storage/StoredText.h"

#include <QLineEdit>
#include <QValidator>

namespace
{

class StoredLengthValidator : public QValidator
{
public:
    StoredLengthValidator(int bytes, QObject* parent) : QValidator(parent), m_bytes(bytes) {}

    State validate(QString& input, int&) const override
    {
        // Invalid, not Intermediate, since QLineEdit refuses an edit that makes its text Invalid.
        return StoredText::storedSize(input) <= m_bytes ? Acceptable : Invalid;
    }

private:
    int m_bytes;
};

} // namespace

void LimitStoredLength(QLineEdit* edit, int bytes)
{
    // Every character takes at least one byte.
    edit->setMaxLength(bytes);
    edit->setValidator(new StoredLengthValidator(bytes, edit));
}
