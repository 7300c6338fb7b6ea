#include "ScreenPicture.h"

#include "ui/stacking.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <vector>

namespace uidrive {

namespace {

QRect ScreenRect(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

}  // namespace

bool SaveScreenPng(HWND window, const std::string& path)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr)
        return false;
    ::UpdateWindow(window);
    QCoreApplication::processEvents();
    QWidget* base = state->widget->window();
    const QRect area = ScreenRect(*base);
    // The windows over the base one, as the screen stacks them; a file chooser of the toolkit
    // (not a window of the layer) runs modally over them all.
    std::vector<QWidget*> stack;
    for (HWND top : platform::ui::StackingOrder())
        stack.push_back(platform::ui::FindUiWindow(top)->widget);
    // A hidden base window lies under them all.
    auto over = std::find(stack.begin(), stack.end(), base);
    over = over == stack.end() ? stack.begin() : over + 1;
    std::vector<QWidget*> layers{base};
    std::copy_if(over, stack.end(), std::back_inserter(layers),
                 [&](const QWidget* top) { return ScreenRect(*top).intersects(area); });
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && std::find(layers.begin(), layers.end(), modal) == layers.end() && modal->isVisible())
        layers.push_back(modal);
    // A popup larger than the window, or placed beside it, is shown whole.
    QRect shown = area;
    for (QWidget* layer : layers)
        shown |= ScreenRect(*layer);
    QImage picture(shown.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    for (QWidget* layer : layers) {
        QImage image(layer->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        layer->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QPainter painter(&picture);
        painter.drawImage(ScreenRect(*layer).topLeft() - shown.topLeft(), image);
    }
    return picture.save(QString::fromStdString(path), "PNG");
}

}  // namespace uidrive
