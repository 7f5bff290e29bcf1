/*
 * Gives TarnavelPlugin's picture commands their work: each names one of the in-place operations of
 * PictureOperations, or a lambda around one, and hands it with the picture index to changePicture
 * through transformPicture.
 */
#include "GaussianBlurKernel.h"
#include "PictureOperations.h"
#include "plugin/TarnavelPlugin.h"

// The whole-picture operations the editor offers. Each works on a copy of the picture and publishes the result
// with its converted tables, so the oscillators hear it at once and the audio thread waits only for the copy.
namespace
{
constexpr int blurKernelSize = 9;

// Adapts any callable on juce::Image&, a plain function or a lambda, to the one change argument
// changePicture takes; the operation is captured by reference, not copied.
template <typename Operation>
void transformPicture (TarnavelPlugin& plugin, int picture, Operation&& operation)
{
    plugin.changePicture (picture, [&operation] (juce::Image& image) { operation (image); });
}
} // namespace

void TarnavelPlugin::invertPictureColours (int picture) { transformPicture (*this, picture, tarnavel::invertColours); }
void TarnavelPlugin::invertPictureBrightness (int picture) { transformPicture (*this, picture, tarnavel::invertBrightness); }
void TarnavelPlugin::mirrorPictureTopHalf (int picture) { transformPicture (*this, picture, tarnavel::mirrorTopHalf); }
void TarnavelPlugin::mirrorPictureLeftHalf (int picture) { transformPicture (*this, picture, tarnavel::mirrorLeftHalf); }
void TarnavelPlugin::swapPictureHalvesVertically (int picture) { transformPicture (*this, picture, tarnavel::swapHalvesVertically); }
void TarnavelPlugin::swapPictureHalvesHorizontally (int picture) { transformPicture (*this, picture, tarnavel::swapHalvesHorizontally); }
void TarnavelPlugin::doublePictureVertically (int picture) { transformPicture (*this, picture, tarnavel::doubleVertically); }
void TarnavelPlugin::doublePictureHorizontally (int picture) { transformPicture (*this, picture, tarnavel::doubleHorizontally); }

void TarnavelPlugin::flipPicture (int picture, bool vertical)
{
    // Both choices are functions of the same type, so one conditional picks the operation.
    transformPicture (*this, picture, vertical ? tarnavel::flipVertically : tarnavel::flipHorizontally);
}

void TarnavelPlugin::rotatePicture (int picture, bool clockwise)
{
    // rotate needs its direction as a second argument, so the lambda captures it.
    transformPicture (*this, picture, [clockwise] (juce::Image& image) { tarnavel::rotate (image, clockwise); });
}

void TarnavelPlugin::blurPicture (int picture)
{
    transformPicture (*this, picture, [] (juce::Image& image)
    {
        // The kernel is built anew at each call from blurKernelSize, and the blurred result is
        // drawn over the copy at its origin.
        const GaussianBlurKernel kernel (blurKernelSize);
        juce::Graphics (image).drawImageAt (kernel.apply (image), 0, 0);
    });
}
