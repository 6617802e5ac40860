/*
 * Builds three help texts that list placeholders with their meanings, one from each table. The
 * public functions only choose the table; format() does the work with the caller's indent,
 * separator and line end. The tables serve the help alone, so a new row here documents a
 * placeholder but does not make it work.
 */
#include "vantor/scene/PlaceHolderHelp.h"

#include <span>

namespace Tulmar::Vantor {

namespace {

// Plain pointers to literals, so the tables are constants that need no construction at start-up.
struct PlaceHolder {
    const char16_t* sequence;
    const char16_t* meaning;
};

const PlaceHolder TITLE[] = {
    {u"%scene", u"scene file name"},   {u"%camera", u"name of the rendered camera"},
    {u"%frame", u"frame number"},      {u"%passes", u"number of finished passes"},
    {u"%time", u"render time so far"},
};

const PlaceHolder AUTOSAVE[] = {
    {u"%scene", u"scene file name"},
    {u"%camera", u"name of the rendered camera"},
    {u"%frame", u"frame number"},
    {u"%date", u"date of the save (YYYY-MM-DD)"},
    {u"%index", u"number of the autosave, counting from 1"},
};

const PlaceHolder STAMP[] = {
    {u"%scene", u"scene file name"},
    {u"%camera", u"name of the rendered camera"},
    {u"%frame", u"frame number"},
    {u"%passes", u"number of finished passes"},
    {u"%time", u"render time"},
    {u"%date", u"date of the render"},
    {u"%computer", u"name of the computer"},
    {u"%cpu", u"processor model"},
    {u"%memory", u"memory used by the render"},
    {u"%version", u"renderer version"},
};

// The span lets tables of different length share this code. With indent "- " and separator ": "
// the first row becomes "- %scene: scene file name", and lineEnd follows each row, the last one
// included.
String format(const std::span<const PlaceHolder> entries, const String& indent, const String& separator,
              const String& lineEnd) {
    String text;
    for (const PlaceHolder& entry : entries) {
        text += indent + entry.sequence + separator + entry.meaning + lineEnd;
    }
    return text;
}

} // namespace

String getVfbTitlePlaceHolderHelp(const String& indent, const String& separator, const String& lineEnd) {
    return format(TITLE, indent, separator, lineEnd);
}

String getAutosavePlaceHolderHelp(const String& indent, const String& separator, const String& lineEnd) {
    return format(AUTOSAVE, indent, separator, lineEnd);
}

String getRenderStampPlaceHolderHelp(const String& indent, const String& separator, const String& lineEnd) {
    return format(STAMP, indent, separator, lineEnd);
}

} // namespace Tulmar::Vantor
