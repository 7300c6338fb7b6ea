/*
 * Keeps the text vertically centred by setting a top margin over a top-aligned line, worked out
 * again whenever the size or the font changes.
 */
#include "ui/field_editor.h"

#include <QEvent>
#include <QFontMetrics>

namespace platform::ui {

namespace {

// What the editor keeps above a line aligned to its top.
constexpr int kEditorTopMargin = 1;

}  // namespace

FieldEditor::FieldEditor(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    SetHorizontalAlignment(Qt::AlignLeft);
}

void FieldEditor::SetHorizontalAlignment(Qt::Alignment alignment)
{
    setAlignment(Qt::AlignTop | (alignment & Qt::AlignHorizontal_Mask));
}

void FieldEditor::resizeEvent(QResizeEvent* event)
{
    PlaceLine();
    QLineEdit::resizeEvent(event);
}

void FieldEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        PlaceLine();
    QLineEdit::changeEvent(event);
}

void FieldEditor::PlaceLine()
{
    // Height 32 with a font height of 17 gives (32 - 17) / 2 - 1 = 6.
    const int top = (height() - QFontMetrics(font()).height()) / 2 - kEditorTopMargin;
    if (textMargins().top() != top)
        setTextMargins(0, top, 0, 0);
}

}  // namespace platform::ui
