/*
 * Gives a built dialog's widgets the names, label ties and descriptions that a fixed table holds
 * for its template. NameControls takes the rows of that template, finds each row's widget by its
 * position in the template's control list, and applies whichever fields the row fills. Rows with a
 * describe function go on to DescribeValue, which ties the text to the slider's signal, so it
 * stays current after NameControls has returned.
 */
#include "gui/framework/AccessibleNames.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QWidget>
#include <string_view>

namespace dialogs::ui {
namespace {

QString DescribeHorizontal(int value) {
    return QStringLiteral("Horizontal position %1 of 100").arg(value);
}
QString DescribeVertical(int value) {
    return QStringLiteral("Vertical position %1 of 100").arg(value);
}
QString DescribeScale(int value) {
    return QStringLiteral("Scale %1 %").arg(value);
}
// The trackbar runs 0 … 200 from the layout image alone to the picture alone.
QString DescribeBlend(int value) {
    // Halving as a double keeps odd positions exact: 75 reads as 37.5 % and 200 as 100 %.
    return QStringLiteral("Blend: %1 % picture").arg(value / 2.0);
}

struct ControlName {
    int templateId;
    int controlId;  // kNoId: the picture control of bitmap
    int bitmap;
    std::string_view name;   // empty: the label's caption or the control's own
    std::string_view label;  // the caption of the static text that labels it, or empty
    QString (*describe)(int value) = nullptr;
    std::string_view description = {};  // what a picture control shows
};

// Rows for pictures carry kNoId and are told apart by their bitmap. The label texts must equal the
// template's captions to the letter, or the tie is left out.
constexpr ControlName kNames[] = {
    {kLibraryDialog, ids::library::kAvailableList, 0, "Available skins", "Available Skins"},
    {kLibraryDialog, ids::library::kDeviceList, 0, "Skins on the handheld", "Loaded Skins"},
    {kLibraryDialog, ids::library::kUpdateArchive, 0, "Update the archive list", ""},
    {kLibraryDialog, ids::library::kUpdateDevice, 0, "Update the handheld list", ""},
    {kLibraryDialog, ids::library::kCard, 0, "", "Source:"},
    {kLibraryDialog, ids::library::kProgressBar, 0, "Progress", ""},
    {kTemplatePage, ids::templates::kTemplateList, 0, "Templates", "Template:"},
    {kTemplatePage, ids::templates::kSkinName, 0, "Skin name", "Skin Name:"},
    {kCropPage, ids::crop::kHorzBar, 0, "Horizontal position", "", DescribeHorizontal},
    {kCropPage, ids::crop::kVertBar, 0, "Vertical position", "", DescribeVertical},
    {kCropPage, ids::crop::kScaleBar, 0, "Scale", "Scale", DescribeScale},
    {kBlendPage, ids::blend::kBlendBar, 0, "Blend between layout and picture", "", DescribeBlend},
    {kBlendPage, ids::blend::kProgressBar, 0, "Mixing progress", ""},
    {kIntroPage, kNoId, kBitmapPicture, "A picture of your choice", "", nullptr,
     "A photograph of a lake with autumn trees under a cloudy sky"},
    {kIntroPage, kNoId, kBitmapTemplate, "A layout template", "", nullptr,
     "An empty page with a title bar along the top and a row of buttons along the bottom"},
    {kIntroPage, kNoId, kBitmapSkin, "The finished skin", "", nullptr,
     "The title bar and the buttons laid over the photograph"},
};

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Template entry i and widget i are the same control, so the caption is looked up in the template
// and the widget taken by index. The shorter list bounds the scan. The first static text with
// exactly this caption wins; the result is null when there is none or its widget is no QLabel.
QLabel* LabelCaptioned(const DialogTemplate& dialogTemplate, const std::vector<QWidget*>& controls,
                       std::string_view caption) {
    for (std::size_t i = 0; i < dialogTemplate.controls.size() && i < controls.size(); ++i) {
        const DialogControl& control = dialogTemplate.controls[i];
        if (control.kind == ControlKind::StaticText && control.caption == caption)
            return qobject_cast<QLabel*>(controls[i]);
    }
    return nullptr;
}

}  // namespace

void NameControls(const DialogTemplate& dialogTemplate, const std::vector<QWidget*>& controls) {
    for (const ControlName& entry : kNames) {
        if (entry.templateId != dialogTemplate.id)
            continue;
        QWidget* widget = nullptr;
        for (std::size_t i = 0; i < dialogTemplate.controls.size() && i < controls.size(); ++i) {
            const DialogControl& control = dialogTemplate.controls[i];
            const bool match = entry.controlId != kNoId ? control.id == entry.controlId
                                                        : control.bitmap == entry.bitmap;
            // The scan does not stop here, so the last matching control is the one used.
            if (match)
                widget = controls[i];
        }
        if (widget == nullptr)
            continue;
        // The kCard row has an empty name, so its "Source:" label is all that this table gives to
        // call it by.
        if (!entry.label.empty()) {
            if (QLabel* label = LabelCaptioned(dialogTemplate, controls, entry.label))
                label->setBuddy(widget);
        }
        if (!entry.name.empty())
            widget->setAccessibleName(FromView(entry.name));
        if (!entry.description.empty())
            widget->setAccessibleDescription(FromView(entry.description));
        // This comes after the fixed description and would replace it, so a row should fill only
        // one of the two, as all do now. The cast accepts scroll bars and trackbars alike, as both
        // derive from QAbstractSlider.
        if (entry.describe != nullptr) {
            if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
                DescribeValue(*slider, entry.describe);
        }
    }
}

void DescribeValue(QAbstractSlider& slider, QString (*describe)(int value)) {
    // valueChanged fires only on a change, so the starting value has to be described here.
    slider.setAccessibleDescription(describe(slider.value()));
    // The slider is also the connection's context, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(
        &slider, &QAbstractSlider::valueChanged, &slider,
        [&slider, describe](int value) { slider.setAccessibleDescription(describe(value)); });
}

}  // namespace dialogs::ui
