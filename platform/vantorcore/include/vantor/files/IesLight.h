#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/data/Entity.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Vector3.h"

#include <utility>

namespace Tulmar::Vantor::Io {

/// A photometric profile: candela values over vertical and horizontal angles (type C photometry) in the light's
/// own frame. The light shines down -Z: vertical angle 0 is straight down, 90 is level, 180 straight up;
/// horizontal angle 0 lies along +X and 90 along +Y. A table whose last horizontal angle is 0, 90 or 180 is
/// symmetric (about the axis, in each quadrant, or about the X-Z plane) and is mirrored to cover the full circle.
class IesLight : public Entity {
public:
    /// The profile's data group: the file it was read from.
    struct IesLightData : DataObjects::Group<IesLightData> {
        DataObjects::PropertyLocator<Tulmar::Io::Path> filename{*this, u"filename"};
    };

    /// An empty profile: no angles, every direction gives 0.
    IesLight();
    /// A profile over angles in degrees; `candela` holds one row of `verticalAngles.size()` values for each
    /// horizontal angle. The table must pass `checkTable` (a broken one stops).
    IesLight(Stack<f32> verticalAngles, Stack<f32> horizontalAngles, Stack<f32> candela);

    /// Why a table cannot make a profile, or nothing when it can: angles strictly ascending, vertical angles in
    /// 0..180, horizontal angles starting at 0 and ending at 0, 90, 180 or 360, one value per angle pair, values
    /// finite and not negative.
    static Optional<String> checkTable(const Stack<f32>& verticalAngles, const Stack<f32>& horizontalAngles,
                                       const Stack<f32>& candela);

    const Stack<f32>& verticalAngles() const { return mVertical; }
    i32 verticalAngleCount() const { return mVertical.size(); }
    const Stack<f32>& horizontalAngles() const { return mHorizontal; }
    /// The largest candela value of the table (0 for an empty profile).
    f32 maxValue() const { return mMaxValue; }
    /// The candela value towards `direction` (any length), interpolated bilinearly in the table; 0 outside the
    /// measured vertical range and for the zero vector.
    f32 value(const Dir& direction) const;

    IesLightData& data() { return mData; }
    const IesLightData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

private:
    /// The horizontal angle folded into the table's range by its symmetry.
    f32 foldHorizontal(f32 degrees) const;
    f32 tableValue(i32 horizontal, i32 vertical) const { return mCandela[horizontal * mVertical.size() + vertical]; }

    IesLightData mData;
    Stack<f32> mVertical;
    Stack<f32> mHorizontal;
    Stack<f32> mCandela;
    f32 mMaxValue = 0.f;
};

/// Reads an LM-63 photometric file (the 1986, 1991, 1995 and 2002 editions; type C photometry; TILT=NONE or an
/// included tilt table, which is skipped). Answers the profile, its data group naming the file, and a one-line
/// description of it. Throws Tulmar::Exception naming the fault when the file cannot be read or is damaged: the
/// angle counts are checked against the values present before any table is sized.
std::pair<SharedPtr<IesLight>, String> createIesLightFromFile(const Tulmar::Io::Path& path);

} // namespace Tulmar::Vantor::Io
