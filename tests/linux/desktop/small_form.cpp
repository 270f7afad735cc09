// Another program's window beside the clock, for the tests that move around
// it with Tab while the clock speaks: a small form of fields a screen reader
// reads at every key.
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Form"));
    auto* fields = new QFormLayout(&form);
    fields->addRow(QStringLiteral("Name"), new QLineEdit(QStringLiteral("Ada")));
    fields->addRow(QStringLiteral("Town"), new QLineEdit(QStringLiteral("Paris")));
    fields->addRow(new QCheckBox(QStringLiteral("Subscribe")));
    fields->addRow(new QPushButton(QStringLiteral("Send")));
    form.setGeometry(600, 100, 300, 200);
    form.show();
    return QApplication::exec();
}
