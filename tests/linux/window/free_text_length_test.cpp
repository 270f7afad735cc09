// The free text's length at most, as the user meets it in the real window:
// what is typed, pasted or dropped beyond it is not added, and a tip under
// the field says so; what fits is added whole, and nothing is said.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <string>

#include "resources/texts.h"
#include "ui/controls.h"
#include "window_fixture.h"

namespace orvalis::linux_app::testing {
namespace {

// A text of `length` characters, each telling where it stands, so that what
// was kept shows which part of a text it is.
QString TextOf(int length, char16_t first) {
    QString text(length, QChar(first));
    for (int i = 0; i < length; i += 97) text[i] = QChar(u'0' + (i / 97) % 10);
    return text;
}

void Paste(QLineEdit& field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

// As Qt hands a drop to the widget under it, once the drag has come over it:
// straight to its event(), which QApplication's dispatch of a drop made up
// here, with no drag under way, would not reach.
void Drop(QLineEdit& field, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDropEvent drop(QPointF(1, field.height() / 2.0), Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    static_cast<QObject&>(field).event(&drop);
    EXPECT_TRUE(drop.isAccepted());
}

void Type(QLineEdit& field, const QString& text) {
    QTest::keyClicks(&field, text);
}

struct Example {
    const char* name;
    QString before;  // the field's text, the caret at its end and nothing selected
    std::function<void(QLineEdit&, const QString&)> put;
    QString added;
    qsizetype kept;  // how much of what was added the field keeps, from its start
    bool told;
};

class FreeTextLength : public WindowTest {};

TEST_F(FreeTextLength, AddsWhatFitsAndSaysWhenTheRestIsNotAdded) {
    constexpr int Limit = FreeTextMaxLength;
    const QString half = TextOf(Limit / 2, u'a');
    const QString huge = TextOf(100000, u'b');
    const QString full = TextOf(Limit, u'c');
    const Example examples[] = {
        {"a paste of 100 000 over the selected text", QString(), Paste, huge, Limit, true},
        {"a paste after half the length", half, Paste, huge, Limit - half.size(), true},
        {"a paste that fits to the last character", half, Paste, half, half.size(), false},
        {"a drop of 100 000", half, Drop, huge, Limit - half.size(), true},
        {"a drop that fits", QStringLiteral("x"), Drop, half, half.size(), false},
        {"a key in a full field", full, Type, QStringLiteral("d"), 0, true},
        {"keys up to the last character", full.left(Limit - 2), Type, QStringLiteral("de"), 2,
         false},
    };
    Open();
    auto& field = Find<QLineEdit>("EdVox");
    EXPECT_EQ(field.maxLength(), Limit);
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // The last case's tip goes after a moment, not at once.
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        if (!example.before.isNull()) {
            field.setText(example.before);
            field.end(false);
        } else {
            field.selectAll();
        }
        example.put(field, example.added);
        const QString text = field.text();
        EXPECT_EQ(text.size(), example.before.size() + example.kept);
        EXPECT_TRUE(text.contains(example.added.left(example.kept)));
        EXPECT_TRUE(text.contains(example.before));
        EXPECT_EQ(QToolTip::isVisible(), example.told);
        if (example.told) {
            EXPECT_EQ(QToolTip::text(), QString::fromUtf8(texts::FreeTextTooLong));
        }
    }
}

}  // namespace
}  // namespace orvalis::linux_app::testing
