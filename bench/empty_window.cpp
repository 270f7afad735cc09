// The yardsticks of the desktop benchmark: a Qt 6 window of Orvalis's size with
// nothing in it, so that what Qt itself costs can be told from what we add.
//   --ticking     a 950 ms timer that does nothing, as often as the clock's:
//                 what Qt's wake-ups alone cost, before a tick does any work
//   --repainting  the same timer, each tick repainting an 80 x 50 box of a
//                 296 x 296 image the way the clock repaints its face (about
//                 what a second hand's move covers), and nothing else
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

class Picture final : public QWidget {
  public:
    explicit Picture(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        image_.fill(Qt::white);
    }

    // Row by row, as the clock's canvas fills its spans.
    void Repaint(QRgb colour) {
        const QRect box(150, 100, 80, 50);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            QRgb* const row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(row + box.left(), row + box.right() + 1, colour);
        }
        update(box);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).drawImage(event->rect().topLeft(), image_, event->rect());
    }

  private:
    QImage image_{296, 296, QImage::Format_RGB32};
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool repainting = arguments.contains(QStringLiteral("--repainting"));
    const bool ticking = repainting || arguments.contains(QStringLiteral("--ticking"));
    QWidget window;
    window.setWindowTitle(repainting ? QStringLiteral("Fenetre vide, image")
                          : ticking  ? QStringLiteral("Fenetre vide, minuteur")
                                     : QStringLiteral("Fenetre vide"));
    window.setFixedSize(340, 419);
    // Only the repainting yardstick has the image: the others stay empty.
    std::optional<Picture> picture;
    if (repainting) {
        picture.emplace(&window);
        picture->setGeometry(20, 20, 296, 296);
    }
    QTimer timer;
    timer.setInterval(950);
    timer.setTimerType(Qt::PreciseTimer);
    bool pink = false;
    if (repainting) {
        QObject::connect(&timer, &QTimer::timeout, [&] {
            pink = !pink;
            picture->Repaint(pink ? 0xFFF062B4 : 0xFF009BE6);
        });
    }
    if (ticking) timer.start();
    window.show();
    return QApplication::exec();
}
