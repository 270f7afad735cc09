// The yardstick of the desktop benchmark: a Qt 6 window of Orvalis's size with
// nothing in it, so that what Qt itself costs can be told from what we add.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenetre vide"));
    window.setFixedSize(340, 419);
    window.show();
    return QApplication::exec();
}
