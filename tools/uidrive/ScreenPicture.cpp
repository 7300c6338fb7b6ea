#include "ScreenPicture.h"

#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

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
    std::vector<QWidget*> layers{base};
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != base && top != modal && top->isVisible() && ScreenRect(*top).intersects(area))
            layers.push_back(top);
    if (modal != nullptr && modal != base && modal->isVisible())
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
