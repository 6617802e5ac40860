#pragma once

#include "tulmar/string/EnumSerializer.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor {

/// The serializer of an Int property that holds an enumeration value: written by item name, read from a name
/// or from an unsigned decimal number.
class EnumSerializer final : public PropertyDescriptor::ISerializer {
public:
    EnumSerializer(std::initializer_list<Tulmar::EnumSerializer::Item> items)
        : mItems(items) {}

    /// The item name of the Int value, or its decimal number when no item has it.
    String toText(const Property& value) const override;
    /// An unsigned decimal number gives Int of it unchanged, whether an item has it or not. Other text is
    /// trimmed and looked up by item name (case-sensitive); no match gives the empty property.
    Property fromText(const String& text) const override;
    Stack<String> getNames() const override;

private:
    Tulmar::EnumSerializer mItems;
};

} // namespace Tulmar::Vantor
