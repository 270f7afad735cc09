#include "error_dialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

#include "resources/texts.h"
#include "ui/error_policy.h"

namespace orvalis::linux_app {

void ShowErrorDialog(const QString& text) {
    bool quit = false;
    ShowOneErrorDialog([&] {
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(texts::ErrorTitle), text);
        box.setObjectName(QStringLiteral("ErrorDialog"));
        QPushButton* const goOn =
            box.addButton(QString::fromUtf8(texts::Continue), QMessageBox::AcceptRole);
        QPushButton* const end =
            box.addButton(QString::fromUtf8(texts::Quit), QMessageBox::DestructiveRole);
        // Closing the dialog any other way goes on: ending is never an accident.
        box.setDefaultButton(goOn);
        box.setEscapeButton(goOn);
        box.exec();
        quit = box.clickedButton() == end;
    });
    // At once: no window is closed, no handler runs.
    if (quit) std::quick_exit(EXIT_FAILURE);
}

}  // namespace orvalis::linux_app
