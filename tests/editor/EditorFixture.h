#pragma once

#include "editor/TarnavelEditor.h"
#include "plugin/TarnavelPlugin.h"

#include <memory>

// One processor with its editor open, as a host holds them; the editor goes first.
struct EditorFixture
{
    std::unique_ptr<TarnavelPlugin> plugin = std::make_unique<TarnavelPlugin>();
    std::unique_ptr<TarnavelEditor> editor = std::make_unique<TarnavelEditor> (*plugin);

    ~EditorFixture() { editor.reset(); }

    // Delivers the processor's pending change message, as the message loop would.
    void deliverChanges() { plugin->dispatchPendingMessages(); }
};

// A mouse event on a component, in its own coordinates, as the framework hands it to the component's listeners.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, position, now, 1, false);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys shiftKey { juce::ModifierKeys::shiftModifier };

// Counts parameter changes that reach the host (setParameterNotifyingHost), not the processor's own stores.
struct HostNotifications : juce::AudioProcessorListener
{
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotifications() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        indices.push_back (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<int> indices;
};
