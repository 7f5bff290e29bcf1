#include "TarnavelEditor.h"

#include "plugin/TarnavelPlugin.h"

#include <array>

using namespace juce;
using namespace tarnavel;

void TarnavelEditor::sliderValueChanged (Slider* slider)
{
    if (brushBar.takeMove (slider))
    {
        updateBrushCursor();
        return;
    }

    for (const auto& binding : sliderBindings)
    {
        if (binding.slider != slider)
            continue;

        const float value = parameter_display::hostValue (binding.parameter, slider->getValue());
        plugin.setParameterNotifyingHost (binding.parameter, value);
        if (binding.linked >= 0 && ModifierKeys::getCurrentModifiers().isShiftDown())
            plugin.setParameterNotifyingHost (binding.linked, value);
        return;
    }
}

void TarnavelEditor::buttonClicked (Button* button)
{
    if (brushBar.takeClick (button))
    {
        updateBrushCursor();
        return;
    }

    for (const auto& toggle : toggleBindings)
    {
        if (toggle.button != button)
            continue;

        button->setToggleState (! button->getToggleState(), dontSendNotification);
        plugin.setParameterNotifyingHost (toggle.parameter, button->getToggleState() ? 1.0f : 0.0f);
        return;
    }

    for (const auto& panel : pictures)
    {
        switch (panel.actionOf (button))
        {
            case PicturePanel::Action::load: chooseFileToLoad (panel.picture); return;
            case PicturePanel::Action::savePng: chooseFileToSave (panel.picture, false); return;
            case PicturePanel::Action::saveWav: chooseFileToSave (panel.picture, true); return;
            case PicturePanel::Action::blur: blurPictureOf (panel.picture); return;
            default: break; // the operation buttons act on mouse release
        }
    }
}

void TarnavelEditor::changeListenerCallback (ChangeBroadcaster* source)
{
    if (source == &plugin)
    {
        refreshFromProcessor();
    }
    else if (source == &brushBar.colourSelector)
    {
        brushBar.showColour();
        updateBrushCursor();
    }
}

void TarnavelEditor::refreshFromProcessor()
{
    // Each parameter has at most one slider.
    std::array<float, numParameters> values {};
    jassert (sliderBindings.size() <= values.size());
    Image shownPictures[2];
    WindowBounds windows[2];
    {
        const ScopedLock lock (plugin.getCallbackLock());
        for (size_t i = 0; i < sliderBindings.size(); ++i)
            values[i] = plugin.getParameter (sliderBindings[i].parameter);
        shownPictures[0] = plugin.getPicture (0);
        shownPictures[1] = plugin.getPicture (1);
        // The markers show the windows that play, which follow the start and end parameters.
        windows[0] = plugin.getEngine().window (0);
        windows[1] = plugin.getEngine().window (1);
    }

    for (size_t i = 0; i < sliderBindings.size(); ++i)
    {
        const auto& binding = sliderBindings[i];
        binding.slider->setValue (parameter_display::shownValue (binding.parameter, values[i]), dontSendNotification);
    }

    for (const auto& toggle : toggleBindings)
        toggle.button->setToggleState (plugin.getParameter (toggle.parameter) > 0.5f, dontSendNotification);
    brushBar.showBrush();
    brushBar.showColour();

    for (auto& panel : pictures)
    {
        auto& view = panel.view;
        if (view.getShownPicture() != shownPictures[panel.picture])
            view.setShownPicture (shownPictures[panel.picture]);
        view.startMarker = windows[panel.picture].start;
        view.endMarker = windows[panel.picture].end;
    }

    updateBrushCursor();
    repaint();
}
