/*
 * Puts an error to the user in a message box and reports the choice; Show itself ends nothing,
 * which is left to a separate call of EndProgram.
 */
#include "error_dialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

#include "resources/texts.h"

namespace orvalis::linux_app {

ErrorChoice StandardErrorDialog::Show(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(texts::ErrorTitle),
                    QString::fromStdString(text));
    box.setObjectName(QStringLiteral("ErrorDialog"));
    QPushButton* const goOn =
        box.addButton(QString::fromUtf8(texts::Continue), QMessageBox::AcceptRole);
    QPushButton* const end =
        box.addButton(QString::fromUtf8(texts::Quit), QMessageBox::DestructiveRole);
    // Closing the dialog any other way goes on: ending is never an accident.
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    box.exec();
    // Escape counts as a click on goOn, the escape button, so it also yields GoOn.
    return box.clickedButton() == end ? ErrorChoice::Quit : ErrorChoice::GoOn;
}

void StandardErrorDialog::EndProgram() {
    // Unlike std::exit, this skips static destructors and atexit functions.
    std::quick_exit(EXIT_FAILURE);
}

}  // namespace orvalis::linux_app
