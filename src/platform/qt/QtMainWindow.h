#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "platform/DesktopMetrics.h"
#include "platform/WindowOperations.h"

class QVBoxLayout;

namespace zentak::platform::qt {

class QtToolBar;

// The program's top-level window: the toolbar on top and, below it, the
// slot for the image view. Its operations take the outer rectangle, the
// window manager's frame included, as the window manager reports it (or, until
// the window is framed, as it reported it for a window of this kind).
class QtMainWindow : public QWidget, public WindowOperations {
    Q_OBJECT
public:
    explicit QtMainWindow(std::optional<FrameExtents> expectedFrame);
    ~QtMainWindow() override;

    // Applies the frame's parts and the initial stacking; call before show().
    void applyStyle(const WindowStyle& style);

    QtToolBar& toolBar() { return *m_toolBar; }
    // Puts `view` below the toolbar, taking the rest of the client area; the
    // window owns it from then on. In the compact form it has no height.
    void setViewWidget(QWidget* view);
    QWidget* viewWidget() const { return m_view; }

    // Runs `handler` when the key is pressed while the window is active.
    // Keys by virtual-key number: 'A' to 'Z', 0x70 (F1) to 0x7B (F12).
    void addAccelerator(int virtualKey, bool control, bool shift, std::function<void()> handler);

    // Called with the rectangle the window is about to take when it is
    // restored from its minimised state; the handler may replace it.
    void setPositionChangingHandler(std::function<void(Rect&)> handler)
    {
        m_positionChanging = std::move(handler);
    }

    // WindowOperations
    void setTitle(std::string_view title) override;
    void moveWindow(const Rect& outer) override;
    Rect windowRect() const override;
    void placeTopmost(bool topmost) override;
    void minimize() override;
    void restore() override;
    bool isMaximized() const override { return QWidget::isMaximized(); }
    void setPictureStyle(bool picture) override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameExtents frameExtents() const;
    void setFlagInPlace(Qt::WindowType flag, bool on);
    void runPositionChanging();
    bool isOwnWidget(QObject* object) const;

    std::optional<FrameExtents> m_expectedFrame;
    QVBoxLayout* m_layout;
    QtToolBar* m_toolBar;
    QWidget* m_view = nullptr;
    bool m_fixedSize = true;
    std::function<void(Rect&)> m_positionChanging;
};

} // namespace zentak::platform::qt
