#pragma once

#include <QAbstractScrollArea>

#include "platform/ScrollView.h"

namespace zentak::platform::qt {

// The scrolling window of the image view. Each repaint fills the exposed
// part with the background, then paints the picture at the scroll origin,
// both through the view's paint handler.
class QtImageView final : public QAbstractScrollArea, public ScrollView {
    Q_OBJECT
public:
    explicit QtImageView(QWidget* parent = nullptr);
    ~QtImageView() override;

    void setPaintHandler(ViewPaintHandler* handler) override { m_handler = handler; }
    void setScrollSizes(ScreenSize total) override;
    void invalidate() override;
    image::DrawingTarget& clientTarget() override;
    std::uint64_t windowId() const override;

    ScreenSize scrollSizes() const { return m_total; }

    // The view has no size of its own: the main window is sized around the
    // toolbar and the picture, and the view takes what is left, nothing in
    // the compact form.
    QSize sizeHint() const override { return { 0, 0 }; }
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();

    ViewPaintHandler* m_handler = nullptr;
    ScreenSize m_total;
    class OutsidePaintTarget;
    std::unique_ptr<OutsidePaintTarget> m_clientTarget;
};

} // namespace zentak::platform::qt
