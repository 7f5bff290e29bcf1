#include "EditorSettings.h"
#include "TarnavelEditor.h"
#include "ZoomSteps.h"

using namespace juce;

// The zoom scales the whole 600 x 380 design by one transform of the editor: the framework's own editor scale,
// which the wrappers already follow (they size the host's window to the transformed editor). A host's scale
// factor (VST3 content scale, LV2 ui:scaleFactor) comes through the same call and multiplies the user's zoom,
// so 100 % is the host's normal size; the Standalone's display scale is the framework's window scale.
void TarnavelEditor::setScaleFactor (float newScale)
{
    hostScale = newScale > 0.0f ? newScale : 1.0f;
    applyZoom();
}

void TarnavelEditor::setZoom (double newZoom)
{
    const auto step = zoom_steps::nearest (newZoom);
    if (step == zoom)
        return;

    zoom = step;
    applyZoom();
    editor_settings::writeEditorScale (zoom);
}

void TarnavelEditor::applyZoom()
{
    AudioProcessorEditor::setScaleFactor (hostScale * (float) zoom);

    // The LV2 wrapper asks its host for a new window size only when the editor's size changes.
    if (processor.wrapperType == AudioProcessor::wrapperType_LV2)
    {
        setSize (designWidth, designHeight + 1);
        setSize (designWidth, designHeight);
    }
}

double TarnavelEditor::startingZoom()
{
    const auto saved = editor_settings::readEditorScale();
    return saved ? zoom_steps::nearest (*saved) : 1.0;
}
