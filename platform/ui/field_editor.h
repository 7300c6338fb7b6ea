#pragma once
// The toolkit's line editor as the edit control and a combo box's edit field use it: frameless,
// its line placed where DrawText places a single line centred in the same rectangle
// (DT_VCENTER), so that a field's text shares its line with a label of the same face beside it.
// The editor's own centring rounds differently, a pixel apart in some faces and heights.

#include <QLineEdit>

namespace platform::ui {

class FieldEditor : public QLineEdit {
public:
    explicit FieldEditor(QWidget* parent);

    // The horizontal alignment (Qt::AlignLeft, AlignHCenter or AlignRight); the line is placed
    // by the editor itself.
    void SetHorizontalAlignment(Qt::Alignment alignment);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceLine();
};

}  // namespace platform::ui
