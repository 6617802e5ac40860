#pragma once

#include "base/image/Attribute.h"
#include "base/image/Channel.h"
#include "base/image/ElementInfo.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/Expected.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/io/Path.h"

#include <map>
#include <memory>

namespace Tulmar::Vantor {

/// Names of the standard and renderer attributes.
namespace AttributeNames {
inline const String DISPLAY_WINDOW = u"displayWindow";
inline const String DATA_WINDOW = u"dataWindow";
inline const String GAMMA = u"gamma";
inline const String ELEMENTS = u"vantor.elements";
inline const String LIGHT_MIX_ELEMENTS = u"vantor.lightmix.elements";
inline const String CAMERA_TYPE = u"vantor.camera.type";
inline const String CAMERA_VR_ENABLED = u"vantor.camera.isvrenabled";
inline const String IS_VANTOR_EXR = u"vantor.isvantorexr";
inline const String STATS_PASSES = u"vantor.stats.passes";
inline const String STATS_TIME = u"vantor.stats.time";
inline const String STATS_RAYS_PER_SECOND = u"vantor.stats.rayspersecond";
inline const String STATS_RAYS_PER_SAMPLE = u"vantor.stats.rayspersample";
} // namespace AttributeNames

using AttributeMap = std::map<String, std::unique_ptr<IAttribute>>;
using ChannelMap = std::map<String, std::unique_ptr<IChannel>>;

/// What the element list needs of the render element descriptions stored with an image: the light-select names in
/// list order and, for an element name, the description's flag word when a description exists.
struct ElementDescriptions {
    Stack<String> lightSelectNames;
    Function<Optional<u32>(const String& name)> flagsOf;
};

/// The image camera as far as the editor needs it: the lens values are unknown, the type and VR flag are stored.
struct ImageCameraData {
    f32 values[4];
    i32 type = 1;
    bool vrEnabled = false;
};

/// An image as named pixel channels over one data window, with named typed attributes. Positions given to the
/// region operations are relative to the data window's origin.
class ChannelImage {
public:
    class ILoader : public Polymorphic {
    public:
        virtual Expected<ChannelImage> load(const Io::Path& path) = 0;
    };
    class ISaver : public Polymorphic {
    public:
        virtual Expected<void> save(const ChannelImage& image, const Io::Path& path) = 0;
    };

    ChannelImage() = default;
    ChannelImage(ChannelImage&&) noexcept = default;
    ChannelImage& operator=(ChannelImage&&) noexcept = default;
    ChannelImage(AttributeMap attributes, ChannelMap channels)
        : mAttributes(std::move(attributes))
        , mChannels(std::move(channels)) {}

    static ChannelImage create(const Bucket& displayWindow, const Bucket& dataWindow, f32 gamma);

    const AttributeMap& attributes() const { return mAttributes; }
    const ChannelMap& channels() const { return mChannels; }
    bool isEmpty() const { return mAttributes.empty() && mChannels.empty(); }
    void clear();

    template <typename T> bool hasAttribute(const String& name) const { return findAttribute<T>(name) != nullptr; }
    template <typename T> const T& getAttribute(const String& name) const {
        const auto* attribute = findAttribute<T>(name);
        TULMAR_ASSERT(attribute != nullptr);
        return attribute->value();
    }
    template <typename T> const Attribute<T>* findAttribute(const String& name) const {
        const auto found = mAttributes.find(name);
        return found == mAttributes.end() ? nullptr : dynamic_cast<const Attribute<T>*>(found->second.get());
    }
    /// Inserts a copy of the value; an attribute of that name already present stays.
    template <typename T> void addAttribute(const String& name, T value) {
        Attribute<T> attribute(name, std::move(value));
        addAttribute(attribute);
    }
    /// Sets the value, replacing an attribute of that name of any type.
    template <typename T> void setAttribute(const String& name, T value) {
        mAttributes[name] = std::make_unique<Attribute<T>>(name, std::move(value));
    }
    /// Takes the item's payload; an item of that name already present stays and the new one is dropped.
    void addAttribute(IAttribute& attribute);
    void addChannel(IChannel& channel);

    const Bucket& getDataWindow() const { return getAttribute<Bucket>(AttributeNames::DATA_WINDOW); }
    f32 getGamma() const { return getAttribute<f32>(AttributeNames::GAMMA); }

    bool hasFloatChannel(const String& name) const { return findFloatChannel(name) != nullptr; }
    FloatChannel& getFloatChannel(const String& name);
    const FloatChannel& getFloatChannel(const String& name) const;
    const FloatChannel* findFloatChannel(const String& name) const;
    Stack<String> floatChannelNames() const;
    void addFloatChannel(const String& name);

    bool hasElement(const ElementInfo& element) const;
    bool hasRgb(const String& layer) const { return hasElement({layer, ElementInfo::RGB, 0}); }
    bool hasRgba(const String& layer) const { return hasElement({layer, ElementInfo::RGBA, 0}); }
    void addElementChannels(const ElementInfo& element);
    void fitChannelsToDataWindow();

    void writeElement(const ElementInfo& element, const BitmapImpl<Rgb>& pixels);
    void writeMonoElement(const ElementInfo& element, const BitmapImpl<f32>& values);
    /// Whether `region` (data-window coordinates) is a non-empty part of the image, as the region reads require.
    bool holdsRegion(const Bucket& region) const;
    BitmapImpl<Rgb> rgbRegion(const String& layer, const Bucket& region, f32 factor) const;
    BitmapImpl<Rgb> rgbaRegion(const String& layer, const Bucket& region, f32 factor) const;
    BitmapImpl<f32> monoRegion(const String& channel, const Bucket& region, f32 factor) const;
    static void fillRegion(BitmapImpl<f32>& bitmap, const Bucket& region, f32 value);

    Stack<ElementInfo> getElementInfos(const ElementDescriptions& descriptions = {}) const;
    ImageCameraData getCameraData() const;

    bool isValid() const;
    static bool windowsCompatible(const ChannelImage& a, const ChannelImage& b);
    bool hasRenderStats() const;

private:
    BitmapImpl<Rgb> colourRegion(const String& layer, bool withAlpha, const Bucket& region, f32 factor) const;

    AttributeMap mAttributes;
    ChannelMap mChannels;
};

} // namespace Tulmar::Vantor
