// Building blocks of the small settings dialogs: named controls (the object name is the
// control's name, so tests and the code find it the same way), captions in the interface
// language, and the OK/Cancel row.
#pragma once

#include <QString>

#include "core/write_result.h"

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vxq::ui {

// The caption for the interface language (`LanguageEnglish`); null English keeps the Japanese.
QString UiText(const char* japanese, const char* english = nullptr);

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text);
QLineEdit* NamedEdit(QWidget* parent, const char* name, const QString& text = {});
QCheckBox* NamedCheck(QWidget* parent, const char* name, const QString& text);
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text);
QGroupBox* NamedFrame(QWidget* parent, const char* name, const QString& caption);

// A row with the buttons at its right end, OK the default button.
QBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel, QWidget* left = nullptr);

// Sizes a dialog to its contents (at least `minimum`) and centres it on the screen.
void FitAndCentre(QDialog* dialog, int minimumWidth = 0);

// An OK's write: true when it landed. Otherwise the user is told the file and the reason
// ("Cannot write FILE: REASON") and the dialog stays open with the edits: the caller returns.
bool Written(const WriteResult& result);

}  // namespace vxq::ui
