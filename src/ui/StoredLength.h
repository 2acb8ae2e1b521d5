#pragma once

class QLineEdit;

// Lets the entry take no more than `bytes` once stored: a character the
// code page lacks is stored as a reference of several bytes (see
// StoredText), so a field of Greek or Chinese holds fewer characters than
// one of Western text. Typing or pasting past the limit is refused, as a
// plain maximum length refuses it.
void LimitStoredLength(QLineEdit* edit, int bytes);
