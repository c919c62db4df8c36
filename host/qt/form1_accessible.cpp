#include "host/qt/form1_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <array>

#include "host/qt/form1.h"
#include "host/qt/qt_convert.h"
#include "screen/layout.h"

namespace snoutsum::qt {

namespace {

// One of the two score labels: a line of static text at the label's place,
// its words read from the scene when asked.
class ScoreLabelAccessible final : public QAccessibleInterface {
public:
    ScoreLabelAccessible(Form1* form, int index) : form_(form), index_(index) {}

    bool isValid() const override { return !form_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_ ? form_->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override
    {
        return form_ ? QAccessible::queryAccessibleInterface(form_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !form_)
            return {};
        if (index_ == kScoreCaptionChild)
            return QString::fromUtf8(layout::kScoreCaptionText);
        return toQString(form_->scene().scoreText());
    }
    void setText(QAccessible::Text, const QString&) override {}

    // On the screen, where the label is painted.
    QRect rect() const override
    {
        if (!form_)
            return {};
        const layout::Rect r = index_ == kScoreCaptionChild ? layout::kScoreCaption : layout::kScoreValue;
        return {form_->mapToGlobal(QPoint(r.left, r.top)), QSize(r.width, r.height)};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !form_ || !form_->isVisible();
        s.readOnly = true;
        return s;
    }

private:
    QPointer<Form1> form_;
    int index_;
};

// The window, named by its caption as any window is, with the score labels
// for children. It has no child widgets: the message box is a window of its
// own, which Qt never counts as a child.
class Form1Accessible final : public QAccessibleWidget {
public:
    explicit Form1Accessible(Form1* form) : QAccessibleWidget(form, QAccessible::Window) {}
    // The children are the cache's, registered there; they go with the window.
    ~Form1Accessible() override
    {
        for (const QAccessible::Id id : ids_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(ids_.size()); }

    // Each made when first asked for, as Qt makes a widget's.
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new ScoreLabelAccessible(static_cast<Form1*>(widget()), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            const QAccessible::Id id = ids_[static_cast<std::size_t>(i)];
            if (id && QAccessible::accessibleInterface(id) == child)
                return i;
        }
        return -1;
    }

private:
    mutable std::array<QAccessible::Id, 2> ids_{};
};

// Qt asks every factory for every object that gets an interface, once for
// each class in its line of descent, most derived first.
QAccessibleInterface* formInterface(const QString&, QObject* object)
{
    auto* form = dynamic_cast<Form1*>(object);
    return form ? new Form1Accessible(form) : nullptr;
}

} // namespace

void installFormAccessibility()
{
    static const bool installed = (QAccessible::installFactory(formInterface), true);
    (void)installed;
}

void announceScoreChanged(Form1& form)
{
    QAccessibleEvent changed(&form, QAccessible::NameChanged);
    changed.setChild(kScoreValueChild);
    QAccessible::updateAccessibility(&changed);
}

} // namespace snoutsum::qt
