#include "plugin/TarnavelPlugin.h"

void TarnavelPlugin::loadPictureFile (int picture, const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    auto image = juce::ImageCache::getFromFile (file);
    if (! image.isValid())
        return;

    auto& source = picture == 0 ? sourceImage1 : sourceImage2;
    source = image.convertedToFormat (juce::Image::RGB);

    auto target = getPicture (picture);
    juce::Graphics (target).drawImage (source, 0, 0, pictureSize, pictureSize, 0, 0, source.getWidth(), source.getHeight());

    auto& program = programs[(size_t) currentProgramIndex];
    (picture == 0 ? program.image1 : program.image2) = file.getFileName();

    convertPicture (picture);
    sendChangeMessage();
}
