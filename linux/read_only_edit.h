// EdDate, EdHeure, EdMinutes and EdSecondes: a read-only line edit that may keep,
// for each text it has shown, the picture the line edit painted of itself over
// its parent, so that a tick that changes its text copies a picture instead of
// having the style draw the frame and the text again. It stays a QLineEdit for
// everything else, screen readers included.
#pragma once

#include <QHash>
#include <QLineEdit>
#include <QPixmap>
#include <QString>

namespace orvalis::linux_app {

class ReadOnlyEdit final : public QLineEdit {
  public:
    // Never without a parent: a picture holds the parent's pixels too. It keeps
    // the pictures of at most `textsPictured` texts; with none it paints as a
    // line edit always.
    ReadOnlyEdit(QWidget* parent, int textsPictured);

    // Shows `text` from its beginning, where a date too wide has its day, and
    // pictures it the first time.
    void ShowText(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The focus frame or a selection look otherwise: those the line edit paints.
    bool LooksAsPictured() const;

    // More texts than that start the pictures afresh.
    const int mostPictures_;
    QHash<QString, QPixmap> pictures_;
    bool picturing_ = false;
};

}  // namespace orvalis::linux_app
