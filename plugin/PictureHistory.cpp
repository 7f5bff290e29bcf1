/*
 * Records picture edits as steps of a juce UndoManager bounded in bytes. A whole edit copies the
 * picture before and after it; a stroke copies the picture at its first dab and gathers the
 * painted areas, and endStrokeLocked crops both copies to their union. Each Step counts its two
 * sides into heldBytes until release frees them, and undo or redo hands a side to the plugin's
 * restorePicture. Undo, redo and whole edits first close an open stroke, so a stroke never merges
 * with another step.
 */
#include "PictureHistory.h"

#include "TarnavelPlugin.h"

#include <cstring>

namespace
{
size_t imageBytes (const juce::Image& image)
{
    if (! image.isValid())
        return 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    return (size_t) pixels.lineStride * (size_t) pixels.height;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData x (a, juce::Image::BitmapData::readOnly), y (b, juce::Image::BitmapData::readOnly);
    // Only each row's pixel bytes are compared, never the padding past them; a difference in size
    // or format means the images differ.
    const auto rowBytes = (size_t) x.width * (size_t) x.pixelStride;
    for (int row = 0; row < x.height; ++row)
        if (std::memcmp (x.getLinePointer (row), y.getLinePointer (row), rowBytes) != 0)
            return false;
    return true;
}
} // namespace

// What one side of a step puts back: pixels at a place, and the tables when they are not the pixels' own.
struct PictureHistorySide
{
    juce::Image pixels;
    juce::Point<int> at;
    std::vector<float> tables;

    size_t bytes() const { return imageBytes (pixels) + tables.size() * sizeof (float); }
};

class PictureHistory::Step : public juce::UndoableAction
{
public:
    Step (PictureHistory& h, int p, PictureHistorySide b, PictureHistorySide a)
        : history (h),
          picture (p),
          before (std::move (b)),
          after (std::move (a)),
          units (before.bytes() + after.bytes())
    {
        history.heldBytes += units;
    }

    ~Step() override { release(); }

    // The first perform is the edit itself, which has already happened.
    bool perform() override
    {
        // The framework's perform call on adding the step only marks it performed.
        if (! performed)
            return performed = true;
        // The last step undone is the first redone, so redoing it takes it off the back of
        // undoneSteps.
        if (! history.undoneSteps.empty() && history.undoneSteps.back() == this)
            history.undoneSteps.pop_back();
        return put (after);
    }

    bool undo() override
    {
        history.undoneSteps.push_back (this);
        return put (before);
    }

    int getSizeInUnits() override { return (int) units; }

    // Frees the pixels of a step that can never be redone again; its size as the framework counted it stays.
    void release()
    {
        // Invalid before-pixels mean the step was already released, so heldBytes drops only once.
        // After that put fails, and the framework sees a failed undo or redo.
        if (! before.pixels.isValid())
            return;
        history.heldBytes -= units;
        before = {};
        after = {};
    }

private:
    PictureHistory& history;
    const int picture;
    PictureHistorySide before, after;
    const size_t units;
    bool performed = false;

    bool put (const PictureHistorySide& side)
    {
        if (! side.pixels.isValid())
            return false;
        history.plugin.restorePicture (picture, side.pixels, side.at, side.tables);
        return true;
    }
};

PictureHistory::PictureHistory (TarnavelPlugin& owner) : plugin (owner)
{
    // The bound in bytes, however many steps that is; a single step is always kept.
    manager.setMaxNumberOfStoredUnits (maximumBytes, 1);
}

PictureHistory::~PictureHistory()
{
    // Emptied first, so no pointer is left to the steps the manager is about to delete.
    undoneSteps.clear();
    manager.clearUndoHistory();
}

void PictureHistory::recordWholeEdit (int picture, const juce::String& name, const std::function<void()>& edit)
{
    // For any other picture, no step is recorded and the edit is not run.
    if (picture != 0 && picture != 1)
        return;

    const juce::ScopedLock holding (lock);
    // An open stroke becomes its own step before this edit's copy is taken.
    endStrokeLocked();
    const auto whole = plugin.getPicture (picture).getBounds();
    PictureHistorySide before { plugin.copyPictureArea (picture, whole), {}, plugin.tablesUnlessConverted (picture) };
    edit();
    PictureHistorySide after { plugin.copyPictureArea (picture, whole), {}, plugin.tablesUnlessConverted (picture) };

    // A load of a file that could not be read, say, changed nothing: no step.
    if (samePixels (before.pixels, after.pixels) && before.tables == after.tables)
        return;
    add (std::make_unique<Step> (*this, picture, std::move (before), std::move (after)), name);
}

void PictureHistory::strokeWillPaint (int picture)
{
    if (picture != 0 && picture != 1)
        return;

    const juce::ScopedLock holding (lock);
    // Later dabs of the same stroke stop here, so only the first keeps the picture as it was. A
    // dab on the other picture closes the first stroke and opens one there.
    if (strokePicture == picture)
        return;
    endStrokeLocked();
    strokePicture = picture;
    strokeBefore = plugin.copyPictureArea (picture, plugin.getPicture (picture).getBounds());
    strokeTables = plugin.tablesUnlessConverted (picture);
    strokeArea = {};
}

void PictureHistory::strokePainted (juce::Rectangle<int> area)
{
    const juce::ScopedLock holding (lock);
    // The union of bounding boxes: (0, 0, 10, 10) then (20, 20, 5, 5) give (0, 0, 25, 25). It is
    // ignored while no stroke is open.
    if (strokePicture >= 0)
        strokeArea = strokeArea.isEmpty() ? area : strokeArea.getUnion (area);
}

void PictureHistory::endStroke()
{
    const juce::ScopedLock holding (lock);
    endStrokeLocked();
}

void PictureHistory::endStrokeLocked()
{
    // Stroke state is cleared before any return, and the area is clipped to the picture, so dabs
    // past an edge count only inside it.
    const auto picture = std::exchange (strokePicture, -1);
    const auto before = std::exchange (strokeBefore, {});
    auto tables = std::exchange (strokeTables, {});
    auto area = strokeArea.getIntersection (before.getBounds());
    if (picture < 0 || area.isEmpty())
        return;

    // Where the tables did not follow the pixels, the first dab converted the whole picture: then the step
    // keeps the whole picture and those tables.
    if (! tables.empty())
        area = before.getBounds();

    PictureHistorySide b { before.getClippedImage (area).createCopy(), area.getPosition(), std::move (tables) };
    PictureHistorySide a { plugin.copyPictureArea (picture, area), area.getPosition(), {} };
    // Equal pixels still make a step when tables were kept, because undo restores them.
    if (! samePixels (b.pixels, a.pixels) || ! b.tables.empty())
        add (std::make_unique<Step> (*this, picture, std::move (b), std::move (a)), "Stroke");
}

// Every caller already holds the lock.
void PictureHistory::add (std::unique_ptr<Step> step, const juce::String& name)
{
    // The steps this one makes impossible to redo: their pixels go now.
    for (auto* undone : undoneSteps)
        undone->release();
    undoneSteps.clear();

    manager.beginNewTransaction (name);
    manager.perform (step.release());
}

bool PictureHistory::undo()
{
    const juce::ScopedLock holding (lock);
    // An unfinished stroke is closed first, so undo takes it back rather than the step before it.
    endStrokeLocked();
    return manager.undo();
}

bool PictureHistory::redo()
{
    const juce::ScopedLock holding (lock);
    endStrokeLocked();
    return manager.redo();
}

bool PictureHistory::canUndo() const
{
    const juce::ScopedLock holding (lock);
    return manager.canUndo();
}

bool PictureHistory::canRedo() const
{
    const juce::ScopedLock holding (lock);
    return manager.canRedo();
}

juce::String PictureHistory::undoName() const
{
    const juce::ScopedLock holding (lock);
    return manager.canUndo() ? manager.getUndoDescription() : juce::String();
}

juce::String PictureHistory::redoName() const
{
    const juce::ScopedLock holding (lock);
    return manager.canRedo() ? manager.getRedoDescription() : juce::String();
}

void PictureHistory::clear()
{
    const juce::ScopedLock holding (lock);
    strokePicture = -1;
    strokeBefore = {};
    strokeTables = {};
    undoneSteps.clear();
    manager.clearUndoHistory();
}

int PictureHistory::numUndoSteps() const
{
    const juce::ScopedLock holding (lock);
    // There is one description per undoable transaction, so this counts the steps undo can take.
    return manager.getUndoDescriptions().size();
}
