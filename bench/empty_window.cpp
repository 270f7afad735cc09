// The yardsticks of the desktop benchmark: a Qt 6 window of Orvalis's size with
// nothing in it, so that what Qt itself costs can be told from what we add.
// With --ticking it also has a 950 ms timer that does nothing, as often as the
// clock's: what Qt's wake-ups alone cost, before a tick does any work.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool ticking = QCoreApplication::arguments().contains(QStringLiteral("--ticking"));
    QWidget window;
    window.setWindowTitle(ticking ? QStringLiteral("Fenetre vide, minuteur")
                                  : QStringLiteral("Fenetre vide"));
    window.setFixedSize(340, 419);
    QTimer timer;
    timer.setInterval(950);
    timer.setTimerType(Qt::PreciseTimer);
    if (ticking) timer.start();
    window.show();
    return QApplication::exec();
}
