/*
 * Compares a rendered picture with a stored reference and turns the outcome into a GoogleTest
 * assertion result. matches checks in order that the reference can be read, that the sizes agree
 * and that few enough pixels differ. The first check that does not hold either writes the picture
 * as the new reference, in update mode, or fails and leaves pictures for inspection in the
 * failures folder. A pass removes those left by an earlier failure.
 */
#include "support/PictureCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace sample {

namespace {

// Only red, green and blue count; a difference in alpha alone is not seen. A channel may be off by
// exactly the tolerance.
bool Differ(const uint8_t* a, const uint8_t* b)
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(int(a[channel]) - int(b[channel])) > PictureCheck::kChannelTolerance)
            return true;
    return false;
}

} // namespace

PictureCheck::PictureCheck(std::string references, std::string failures, bool update)
    : m_references(std::move(references)), m_failures(std::move(failures)), m_update(update)
{
}

::testing::AssertionResult PictureCheck::matches(const std::string& name, const Picture& actual) const
{
    Picture reference;
    if (!reference.Read(referenceOf(name))) {
        if (m_update)
            return write(name, actual);
        return fail(name, actual, {},
                    "there is no reference " + referenceOf(name) +
                        ": make it with SKATE_UPDATE_PICTURES=1 ./test.sh -L pictures, look at it and commit it");
    }
    // Sizes must agree before pixels are compared, because changedPixels pairs them by index and a
    // different width would shift each row.
    if (reference.width != actual.width || reference.height != actual.height)
        return m_update
            ? write(name, actual)
            : fail(name, actual, {},
                   "it is " + std::to_string(actual.width) + " x " + std::to_string(actual.height) +
                       ", its reference " + std::to_string(reference.width) + " x " + std::to_string(reference.height));
    const std::vector<bool> changed = changedPixels(reference, actual);
    const long count = std::count(changed.begin(), changed.end(), true);
    // The conversion drops the fraction, so a share that comes to 153.6 pixels allows 153.
    const long allowed = long(kChangedShare * double(changed.size()));
    // This comes before the update branch, so updating leaves a reference alone while the picture
    // is still within tolerance of it.
    if (count <= allowed)
        return pass(name);
    if (m_update)
        return write(name, actual);
    return fail(name, actual, changed,
                std::to_string(count) + " pixels differ from " + referenceOf(name) + " by more than " +
                    std::to_string(kChannelTolerance) + " in a channel, at most " + std::to_string(allowed) + " may");
}

std::vector<bool> PictureCheck::changedPixels(const Picture& reference, const Picture& actual)
{
    // The smaller picture sets the count, which keeps the indexing inside both buffers when sizes
    // differ.
    const size_t pixels = std::min(reference.rgba.size(), actual.rgba.size()) / 4;
    std::vector<bool> changed(pixels);
    for (size_t i = 0; i < pixels; ++i)
        changed[i] = Differ(&reference.rgba[4 * i], &actual.rgba[4 * i]);
    return changed;
}

// Changed pixels become pure red over a darkened copy of the actual picture. The mask must not
// have more entries than the picture has pixels.
Picture PictureCheck::differencePicture(const Picture& actual, const std::vector<bool>& changed)
{
    Picture difference = actual;
    for (size_t i = 0; i < changed.size(); ++i) {
        uint8_t* pixel = &difference.rgba[4 * i];
        if (changed[i]) {
            pixel[0] = 255;
            pixel[1] = pixel[2] = 0;
        } else {
            // A third of the brightness, 255 becoming 85, keeps the scene recognisable while the
            // red stands out.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = uint8_t(pixel[channel] / 3);
        }
        // Forced opaque, so that a pixel with low alpha in the actual picture still shows in the
        // difference.
        pixel[3] = 255;
    }
    return difference;
}

::testing::AssertionResult PictureCheck::pass(const std::string& name) const
{
    // Usually there is nothing to remove, and a failed removal must not turn a pass into a failure
    // or throw.
    std::error_code ignored;
    for (const char* kind : { "actual", "diff" })
        std::filesystem::remove(failureOf(name, kind), ignored);
    return ::testing::AssertionSuccess();
}

std::string PictureCheck::failureOf(const std::string& name, const char* kind) const
{
    return m_failures + "/" + name + "." + kind + ".png";
}

::testing::AssertionResult PictureCheck::write(const std::string& name, const Picture& actual) const
{
    std::error_code error;
    // The error is not examined here; if the folder could not be made, the write below fails and
    // is reported.
    std::filesystem::create_directories(m_references, error);
    if (!actual.Write(referenceOf(name)))
        return ::testing::AssertionFailure() << "could not write the reference " << referenceOf(name);
    std::cout << "pictures: wrote " << referenceOf(name) << std::endl;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PictureCheck::fail(const std::string& name, const Picture& actual,
                                              const std::vector<bool>& changed, const std::string& why) const
{
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "picture " << name << ": " << why;
    std::error_code error;
    std::filesystem::create_directories(m_failures, error);
    if (!actual.Write(failureOf(name, "actual")))
        return failure << "; its actual picture could not be written to " << failureOf(name, "actual");
    failure << "; the actual picture: " << failureOf(name, "actual");
    // The mask is empty when the reference was missing or of another size, and then there is no
    // difference to draw.
    if (changed.empty())
        return failure;
    if (!differencePicture(actual, changed).Write(failureOf(name, "diff")))
        return failure << "; the difference picture could not be written to " << failureOf(name, "diff");
    return failure << ", the difference: " << failureOf(name, "diff");
}

} // namespace sample
