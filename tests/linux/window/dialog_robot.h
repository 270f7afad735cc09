// Answers the error dialogs as a user would, from inside their modal loops,
// and notes what it saw.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace orvalis::linux_app::testing {

class DialogRobot {
  public:
    // Clicks the button showing `answer` on every error dialog that opens.
    explicit DialogRobot(QString answer);

    // Runs `action` once, while the first dialog is open, before answering it.
    void WhileFirstIsOpen(std::function<void()> action) { whileOpen_ = std::move(action); }

    // The texts of the dialogs answered, in order.
    const QStringList& Answered() const { return answered_; }
    int MostOpenAtOnce() const { return mostOpen_; }

  private:
    void Look();

    QString answer_;
    std::function<void()> whileOpen_;
    QStringList answered_;
    int mostOpen_ = 0;
    bool acting_ = false;
    QTimer poll_;
};

}  // namespace orvalis::linux_app::testing
