#include "line_edit_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMetaObject>
#include <QValidator>
#include <QVariant>
#include <algorithm>
#include <tuple>
#include <utility>

namespace orvalis::linux_app {
namespace {

// Qt's QLineEdit answers a text-attribute run as an empty range at the offset
// asked for, and Orca, which ends the text it reads where the last run ends,
// then drops the field's last character: «15/12/202». Here one run spans the
// whole text, the attribute-less run that it is; the rest answers as Qt does.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override {
        QString text = t == QAccessible::Value ? Edit().displayText() : QString();
        if (text.isEmpty()) text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description) text = Edit().placeholderText();
        return text;
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        QString accepted = text;
        int position = 0;
        if (Edit().validator() != nullptr &&
            Edit().validator()->validate(accepted, position) != QValidator::Acceptable)
            return;
        Edit().setText(accepted);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Orca takes an editable field's text events for the user's typing,
        // and Qt declares every line edit editable, read-only or not.
        state.readOnly = Edit().isReadOnly();
        state.editable = !state.readOnly;
        state.passwordEdit = Edit().echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const int count = characterCount();
        *startOffset = offset < count ? 0 : count;
        *endOffset = count;
        return {};
    }

    int characterCount() const override { return static_cast<int>(Edit().displayText().size()); }
    int cursorPosition() const override { return Edit().cursorPosition(); }
    void setCursorPosition(int position) override { Edit().setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return {};
        return Edit().displayText().mid(startOffset, endOffset - startOffset);
    }

    // The caret's rectangle is the one place a public call gives; the
    // character's is that, moved by the width of the text between them.
    QRect characterRect(int offset) const override {
        const QString shown = Edit().displayText();
        const QString character = shown.mid(offset, 1);
        if (character.isEmpty()) return {};
        const QFontMetrics metrics(Edit().font());
        const QRect caret = Edit().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(Edit().cursorPosition()));
        const QRect box(x, caret.top(), metrics.horizontalAdvance(character), metrics.height());
        return box.translated(Edit().mapToGlobal(QPoint(0, 0)));
    }

    int offsetAtPoint(const QPoint& point) const override {
        return Edit().cursorPositionAt(Edit().mapFromGlobal(point));
    }

    int selectionCount() const override {
        const auto [start, end] = Selection();
        return start < end ? 1 : 0;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0) return;
        std::tie(*startOffset, *endOffset) = Selection();
    }

    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Edit().deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) Edit().setSelection(startOffset, endOffset - startOffset);
    }

    // -2 is the caret, which the base class does not know of.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return QAccessibleTextInterface::textBeforeOffset(AtCaret(offset), boundary, startOffset,
                                                          endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(AtCaret(offset), boundary, startOffset,
                                                         endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(AtCaret(offset), boundary, startOffset,
                                                      endOffset);
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        Edit().setCursorPosition(endIndex);
        Edit().setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override {
        Edit().setText(Edit().text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override {
        Edit().setText(Edit().text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Edit().setText(Edit().text().replace(startOffset, endOffset - startOffset, text));
    }

  private:
    QLineEdit& Edit() const { return *static_cast<QLineEdit*>(widget()); }

    // Qt drops an edit's selection as the focus leaves it, and Orca, told of
    // it, says "Text unselected." before the control that takes the focus. A
    // Windows edit keeps its selection: an edit without the focus answers
    // with the one it had when it last had the focus, so nothing changes for
    // the reader. (Kept by Qt itself, it would be painted, and a field's new
    // text would drop it a second later.)
    std::pair<int, int> Selection() const {
        if (Edit().hasFocus()) {
            kept_ = {0, 0};
            if (Edit().hasSelectedText()) kept_ = {Edit().selectionStart(), Edit().selectionEnd()};
            return kept_;
        }
        const int count = characterCount();
        return {std::min(kept_.first, count), std::min(kept_.second, count)};
    }

    mutable std::pair<int, int> kept_{0, 0};
    int AtCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

QAccessibleInterface* LineEditFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLineEdit") || !object->isWidgetType()) return nullptr;
    return new LineEditAccessible(static_cast<QLineEdit*>(object));
}

}  // namespace

void InstallLineEditAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(LineEditFactory);
        return true;
    }();
    static_cast<void>(installed);
}

void SelectAllOnceFocusAnnounced(QLineEdit& edit, const QFocusEvent& event,
                                 const std::function<void(QFocusEvent*)>& focusIn) {
    QFocusEvent unselecting(event.type(), Qt::OtherFocusReason);
    focusIn(&unselecting);
    QMetaObject::invokeMethod(
        &edit,
        [&edit] {
            if (edit.hasFocus() && !edit.hasSelectedText()) edit.selectAll();
        },
        Qt::QueuedConnection);
}

namespace {

// What a line edit tells of a change of its text, of its caret and of its
// selection: the events that Orca takes for the user's typing and moving.
bool TellsOfTextOrCaret(QAccessible::Event type) {
    switch (type) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
            return true;
        default:
            return false;
    }
}

// While one lives, Qt hands it every accessibility event instead of the
// platform's bridge (AT-SPI here): it drops those of one field that tell of
// its text, its caret and its selection, and hands every other on as Qt
// would have, to the handler that was there before it (none: the bridge).
// Its end puts that handler back, whatever ended the change.
class FieldTextEventsHeld {
  public:
    explicit FieldTextEventsHeld(const QObject& field)
        : field_(&field), outer_(held_), before_(QAccessible::installUpdateHandler(&Take)) {
        held_ = this;
    }
    ~FieldTextEventsHeld() {
        QAccessible::installUpdateHandler(before_);
        held_ = outer_;
    }
    FieldTextEventsHeld(const FieldTextEventsHeld&) = delete;
    FieldTextEventsHeld& operator=(const FieldTextEventsHeld&) = delete;
    FieldTextEventsHeld(FieldTextEventsHeld&&) = delete;
    FieldTextEventsHeld& operator=(FieldTextEventsHeld&&) = delete;

  private:
    // The event handed on as if this one were not there, and this one there
    // again afterwards, thrown through or not.
    class Passing {
      public:
        explicit Passing(FieldTextEventsHeld& held) : held_(held) {
            FieldTextEventsHeld::held_ = held.outer_;
            QAccessible::installUpdateHandler(held.before_);
        }
        ~Passing() {
            QAccessible::installUpdateHandler(&Take);
            FieldTextEventsHeld::held_ = &held_;
        }
        Passing(const Passing&) = delete;
        Passing& operator=(const Passing&) = delete;
        Passing(Passing&&) = delete;
        Passing& operator=(Passing&&) = delete;

      private:
        FieldTextEventsHeld& held_;
    };

    static void Take(QAccessibleEvent* event) {
        if (held_ == nullptr) return;
        if (event->object() == held_->field_ && TellsOfTextOrCaret(event->type())) return;
        const Passing passing(*held_);
        QAccessible::updateAccessibility(event);
    }

    static inline FieldTextEventsHeld* held_ = nullptr;
    const QObject* field_;
    FieldTextEventsHeld* outer_;
    QAccessible::UpdateHandler before_;
};

void Tell(QAccessibleEvent&& event) {
    QAccessible::updateAccessibility(&event);
}

}  // namespace

// Qt's own events for setText are a deletion of the old text and then an
// insertion of the new, a selection dropped, a caret moved. Orca 43 refreshes
// the braille of the field it is on for each text event and speaks for a
// cause it finds: "Selection deleted." for the deletion of the text it knows
// as selected, "Selection removed." for a selection dropped before it has
// read the field anew, the character at a caret moved after an arrow key.
// So the change is told in steps each true of it, which Orca 43 reads
// without a word: the new text inserted before the old (Orca then reads the
// selection afresh: none), the old removed after the new (no selection's
// deletion), and, of the focused field, the selection dropped (known
// already). Orca 48 ignores the text events of a field that is not editable
// and notes a selection dropped for no key's sake in silence. The caret's
// moves are not told: Orca reads the caret afresh at the user's next key, and
// a move it reads after the focus has come to the field, the focus not yet
// read, it takes for the focus itself, and reads the field's selection
// instead of its name.
void ShowNewText(QLineEdit& field, const QString& text) {
    const QString before = field.displayText();
    const bool toldSelection = field.hasFocus() && field.hasSelectedText();
    {
        const FieldTextEventsHeld held(field);
        field.setText(text);
        field.setCursorPosition(0);
    }
    const QString after = field.displayText();
    if (after != before) {
        Tell(QAccessibleTextInsertEvent(&field, 0, after));
        Tell(QAccessibleTextRemoveEvent(&field, static_cast<int>(after.size()), before));
    }
    if (toldSelection) Tell(QAccessibleTextSelectionEvent(&field, 0, 0));
}

}  // namespace orvalis::linux_app
