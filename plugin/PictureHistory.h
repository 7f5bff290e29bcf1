#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <vector>

class TarnavelPlugin;

// Undo and redo of the picture edits: a stroke from press to release, a whole-picture operation or blur, a
// load into a picture; one step each. A step keeps the pixels before and after (a stroke only the area it
// touched) and, where a picture's tables are not its pixels' conversion (after a wave load), those tables too.
// All steps together stay within maximumBytes, the oldest dropped first. Owned by the processor, so the history
// outlives the editor; used on the message thread, and cleared by a state restore on whatever thread the host
// makes it (choosing the program again keeps it). Never on the audio thread.
class PictureHistory
{
public:
    static constexpr int maximumBytes = 64 * 1024 * 1024;

    explicit PictureHistory (TarnavelPlugin& owner);
    ~PictureHistory();

    // Runs a whole-picture edit and records it as one step of that name ("Rotate", "Load").
    void recordWholeEdit (int picture, const juce::String& name, const std::function<void()>& edit);

    // A stroke: strokeWillPaint before each dab is drawn (the first one keeps the picture as it was),
    // strokePainted after it with the area it may have changed, endStroke at the release to make the step.
    void strokeWillPaint (int picture);
    void strokePainted (juce::Rectangle<int> area);
    void endStroke();

    // Each puts the pixels and tables of a step back and publishes them as every picture change does.
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // The name of the step that undo or redo would take back or make again; empty when there is none.
    juce::String undoName() const;
    juce::String redoName() const;

    void clear();

    // Bytes held by all steps, those that can be redone included.
    size_t storedBytes() const noexcept { return heldBytes.load (std::memory_order_relaxed); }
    int numUndoSteps() const;

    class Step;

private:
    TarnavelPlugin& plugin;
    mutable juce::CriticalSection lock;
    std::atomic<size_t> heldBytes { 0 };
    // Steps that were undone and can be redone: a new step frees their pixels, which the framework would
    // otherwise keep uncounted until the next such step.
    std::vector<Step*> undoneSteps;
    juce::UndoManager manager; // after what its steps use as they go

    int strokePicture = -1;
    juce::Image strokeBefore;
    std::vector<float> strokeTables;
    juce::Rectangle<int> strokeArea;

    void add (std::unique_ptr<Step> step, const juce::String& name);
    void endStrokeLocked();

    friend class Step;
};
