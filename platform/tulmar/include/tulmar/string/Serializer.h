#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/String.h"

namespace Tulmar {

/// Where an object writes its internal data: named values, read back in the same order by
/// an IDeserializer.
class ISerializer : public Polymorphic {
public:
    virtual void writeInt(const String& name, i64 value) = 0;
    virtual void writeUInt(const String& name, u64 value) = 0;
    virtual void writeFloat(const String& name, f32 value) = 0;
    virtual void writeDouble(const String& name, f64 value) = 0;
    virtual void writeBool(const String& name, bool value) = 0;
    virtual void writeString(const String& name, const String& value) = 0;
};

/// Reads what an ISerializer wrote, in the same order. Each read throws Tulmar::Exception
/// when the next value is missing, malformed, out of range or carries another name.
class IDeserializer : public Polymorphic {
public:
    virtual i64 readInt(const String& name) = 0;
    virtual u64 readUInt(const String& name) = 0;
    virtual f32 readFloat(const String& name) = 0;
    virtual f64 readDouble(const String& name) = 0;
    virtual bool readBool(const String& name) = 0;
    virtual String readString(const String& name) = 0;
};

} // namespace Tulmar
