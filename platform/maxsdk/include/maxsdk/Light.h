/*
 * Declares lights in layers: a general protocol, a generic light with more settings, a standard
 * light that stores them, and a scripted light that wraps a delegate. Callers set values through
 * the virtual setters, and EvalLightState hands the renderer a LightState snapshot for a time.
 * StdLight keeps most settings in one LightState member, with the type, target distance and a few
 * switches beside it. The projector map, shadow type and delegate are numbered references, so the
 * indices used by NumRefs, GetReference and SetReference must agree across the class levels.
 */
#pragma once

// Lights: the generic light protocol and the standard omni, spot and directional lights.

#include "maxsdk/ExclList.h"
#include "maxsdk/LightShadow.h"
#include "maxsdk/Object.h"
#include "maxsdk/StdMtls.h"

class ClassDesc;
class ObjLightDesc;

class Texmap;

// The second word is 0 for all five standard lights; the first word alone tells them apart. These
// are const objects, not constexpr, so they cannot be used in constant expressions.
inline const Class_ID OMNI_LIGHT_CLASS_ID(0x1011, 0);
inline const Class_ID SPOT_LIGHT_CLASS_ID(0x1012, 0);
inline const Class_ID DIR_LIGHT_CLASS_ID(0x1013, 0);
inline const Class_ID FSPOT_LIGHT_CLASS_ID(0x1014, 0);
inline const Class_ID TDIR_LIGHT_CLASS_ID(0x1015, 0);

// Light types (LightState::type and GenLight::Type).
inline constexpr int OMNI_LIGHT = 0;
inline constexpr int TSPOT_LIGHT = 1;
inline constexpr int DIR_LIGHT = 2;
inline constexpr int FSPOT_LIGHT = 3;
// These five values are a finer division than LightType below, and the two numberings part after
// 2.
inline constexpr int TDIR_LIGHT = 4;

// Light cone shapes.
inline constexpr int RECT_LIGHT = 0;
inline constexpr int CIRCLE_LIGHT = 1;

// Attenuation types.
inline constexpr int ATTEN_NONE = 0;
inline constexpr int ATTEN_INVERSE = 1;
inline constexpr int ATTEN_INVSQ = 2;

/// The kinds a LightState reports.
enum LightType { OMNI_LGT = 0, SPOT_LGT = 1, DIRECT_LGT = 2, AMBIENT_LGT = 3 };

/// A light's state at a time.
struct LightState {
    // Holds a LightType, not one of the int constants above. FSPOT_LIGHT is 3 and so is
    // AMBIENT_LGT, and TDIR_LIGHT (4) has no counterpart, so a light's Type() must be mapped here,
    // not cast.
    LightType type = OMNI_LGT;
    Matrix3 tm;
    Color color{1.f, 1.f, 1.f};
    float intens = 1.f;
    // By default the hot spot (43) lies just inside the falloff (45). The struct does not enforce
    // that order.
    float hotsize = 43.f;
    float fallsize = 45.f;
    // The near range (0 to 40) and the far range (80 to 200) have separate switches, both off by
    // default, so the distances hold values even while they are not in use.
    int useNearAtten = FALSE;
    float nearAttenStart = 0.f;
    float nearAttenEnd = 40.f;
    int useAtten = FALSE;
    float attenStart = 80.f;
    float attenEnd = 200.f;
    int shape = CIRCLE_LIGHT;
    float aspect = 1.f;
    BOOL overshoot = FALSE;
    BOOL shadow = FALSE;
    BOOL on = TRUE;
    BOOL affectDiffuse = TRUE;
    BOOL affectSpecular = TRUE;
    BOOL ambientOnly = FALSE;
    DWORD extra = 0;
};

/// Anything that lights the scene.
class LightObject : public Object {
public:
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    /// Fills `ls` for time t and narrows `valid`; REF_SUCCEED.
    virtual RefResult EvalLightState(TimeValue t, Interval& valid, LightState* ls) = 0;
    /// A new renderer-side description of the light for `node`; the renderer deletes it.
    virtual ObjLightDesc* CreateLightDesc(INode*, BOOL = FALSE) { return nullptr; }
    virtual void SetUseLight(int onOff) = 0;
    virtual BOOL GetUseLight() = 0;
    virtual void SetHotspot(TimeValue t, float f) = 0;
    // The default argument lets callers who do not need the validity leave `valid` out. A
    // non-const reference cannot bind to a temporary, so it binds to the interval from
    // scratchInterval() instead. That function is protected, but access is checked where the
    // default is written, so outside callers can still rely on it.
    virtual float GetHotspot(TimeValue t, Interval& valid = scratchInterval()) = 0;
    virtual void SetFallsize(TimeValue t, float f) = 0;
    virtual float GetFallsize(TimeValue t, Interval& valid = scratchInterval()) = 0;
    virtual void SetAtten(TimeValue t, int which, float f) = 0;
    virtual float GetAtten(TimeValue t, int which, Interval& valid = scratchInterval()) = 0;
    virtual void SetTDist(TimeValue t, float f) = 0;
    virtual float GetTDist(TimeValue t, Interval& valid = scratchInterval()) = 0;
    // From here on, methods with a body are optional: the setter ignores its value and the getter
    // gives a neutral answer. A light that supports such a setting must override both halves of
    // the pair, or a value that was set will not read back.
    virtual void SetConeDisplay(int, int = TRUE) {}
    virtual BOOL GetConeDisplay() { return FALSE; }
    virtual int GetShadowMethod() { return 0; }
    virtual void SetRGBColor(TimeValue t, Point3& rgb) = 0;
    virtual Point3 GetRGBColor(TimeValue t, Interval& valid = scratchInterval()) = 0;
    virtual void SetIntensity(TimeValue t, float f) = 0;
    virtual float GetIntensity(TimeValue t, Interval& valid = scratchInterval()) = 0;
    virtual void SetAspect(TimeValue t, float f) = 0;
    virtual float GetAspect(TimeValue t, Interval& valid = scratchInterval()) = 0;
    virtual void SetUseAtten(int s) = 0;
    virtual BOOL GetUseAtten() = 0;
    virtual void SetAttenDisplay(int s) = 0;
    virtual BOOL GetAttenDisplay() = 0;
    virtual void Enable(int enab) = 0;
    // StdLight does not override the map bias, map range, map size and ray bias pairs, so on a
    // standard light the setters have no effect and the getters return 0.
    virtual void SetMapBias(TimeValue, float) {}
    virtual float GetMapBias(TimeValue, Interval& = scratchInterval()) { return 0.f; }
    virtual void SetMapRange(TimeValue, float) {}
    virtual float GetMapRange(TimeValue, Interval& = scratchInterval()) { return 0.f; }
    virtual void SetMapSize(TimeValue, int) {}
    virtual int GetMapSize(TimeValue, Interval& = scratchInterval()) { return 0; }
    virtual void SetRayBias(TimeValue, float) {}
    virtual float GetRayBias(TimeValue, Interval& = scratchInterval()) { return 0.f; }
    virtual int GetUseGlobal() { return 0; }
    virtual void SetUseGlobal(int) {}
    virtual int GetShadow() { return 0; }
    virtual void SetShadow(int) {}
    virtual int GetShadowType() { return 0; }
    virtual void SetShadowType(int) {}
    virtual int GetAbsMapBias() { return 0; }
    virtual void SetAbsMapBias(int) {}
    virtual int GetOvershoot() { return 0; }
    virtual void SetOvershoot(int) {}
    virtual int GetProjector() { return 0; }
    virtual void SetProjector(int) {}
    /// The light's exclusion list; the standard lights always have one.
    virtual ExclList* GetExclList() { return nullptr; }
    // Tells whether the exclusion list is to be read as an include list. It goes with GetExclList,
    // which may return null at this level.
    virtual BOOL Include() { return FALSE; }
    virtual Texmap* GetProjMap() { return nullptr; }
    virtual void SetProjMap(Texmap*) {}
    virtual void UpdateTargDistance(TimeValue, INode*) {}

protected:
    /// A scratch interval for the optional `valid` arguments.
    static Interval& scratchInterval();
};

/// The generic light with the settings every standard light has.
class GenLight : public LightObject {
public:
    // Returns a separate light of the given type as a raw pointer; StdLight allocates it with new
    // and keeps no record of it.
    virtual GenLight* NewLight(int type) = 0;
    /// OMNI_LIGHT, TSPOT_LIGHT, DIR_LIGHT, FSPOT_LIGHT or TDIR_LIGHT.
    virtual int Type() = 0;
    virtual void SetType(int type) = 0;
    virtual BOOL IsSpot() = 0;
    virtual BOOL IsDir() = 0;
    virtual void SetSpotShape(int s) = 0;
    virtual int GetSpotShape() = 0;
    virtual void SetHSVColor(TimeValue, Point3&) {}
    virtual Point3 GetHSVColor(TimeValue, Interval& = scratchInterval()) { return Point3(); }
    virtual void SetContrast(TimeValue, float) {}
    virtual float GetContrast(TimeValue, Interval& = scratchInterval()) { return 0.f; }
    virtual void SetUseAttenNear(int s) = 0;
    virtual BOOL GetUseAttenNear() = 0;
    virtual void SetAttenNearDisplay(int) {}
    virtual BOOL GetAttenNearDisplay() { return FALSE; }
    virtual void SetDecayType(int) {}
    virtual int GetDecayType() { return 0; }
    virtual void SetDecayRadius(TimeValue, float) {}
    virtual float GetDecayRadius(TimeValue, Interval& = scratchInterval()) { return 0.f; }
    virtual void SetAffectDiffuse(BOOL on) = 0;
    virtual BOOL GetAffectDiffuse() = 0;
    virtual void SetAffectSpecular(BOOL on) = 0;
    virtual BOOL GetAffectSpecular() = 0;
    virtual void SetAmbientOnly(BOOL) {}
    virtual BOOL GetAmbientOnly() { return FALSE; }
    virtual void SetShadColor(TimeValue, Point3&) {}
    virtual Point3 GetShadColor(TimeValue, Interval& = scratchInterval()) { return Point3(); }
    virtual BOOL GetLightAffectsShadow() { return FALSE; }
    virtual void SetLightAffectsShadow(BOOL) {}
    virtual void SetShadMult(TimeValue, float) {}
    // The neutral answer is 1 and not 0, because this is a multiplier.
    virtual float GetShadMult(TimeValue, Interval& = scratchInterval()) { return 1.f; }
    virtual Texmap* GetShadowProjMap() { return nullptr; }
    virtual void SetShadowProjMap(Texmap*) {}
    virtual void SetAmbientLight(BOOL) {}
    virtual BOOL GetAmbientLight() { return FALSE; }
    // May be null, here and in StdLight, where no shadow type is set at first.
    virtual ShadowType* GetShadowGenerator() { return nullptr; }
    virtual void SetShadowGenerator(ShadowType*) {}
    virtual void SetAtmosShadows(TimeValue, int) {}
    virtual int GetAtmosShadows(TimeValue) { return 0; }
};

/// The standard lights. The class id follows the type; the projector map and the shadow type are
/// held as references 0 and 1.
class StdLight : public GenLight {
public:
    explicit StdLight(int type = OMNI_LIGHT);
    ~StdLight() override;

    // Derived from the type, so the answer can change after SetType. Code that caches the id of a
    // light must allow for that.
    Class_ID ClassID() override;
    void GetClassName(MSTR& name) override;

    RefResult EvalLightState(TimeValue t, Interval& valid, LightState* ls) override;
    // The new light starts with default settings; nothing is copied from this one. MSPluginLight
    // inherits this method, so calling it on a scripted light gives a plain StdLight.
    GenLight* NewLight(int type) override { return new StdLight(type); }
    /// A new ObjLightDesc for `node`.
    ObjLightDesc* CreateLightDesc(INode* node, BOOL forceShadowBuffer = FALSE) override;
    int Type() override { return mType; }
    // Changes only mType. The cone, attenuation and other settings stay as they were, and
    // mState.type is not updated.
    void SetType(const int type) override { mType = type; }
    // Covers types 1 and 3, while IsDir covers 2 and 4. An omni light (0) answers false to both,
    // so "not a spot" does not mean directional.
    BOOL IsSpot() override { return mType == TSPOT_LIGHT || mType == FSPOT_LIGHT; }
    BOOL IsDir() override { return mType == DIR_LIGHT || mType == TDIR_LIGHT; }
    void SetSpotShape(const int s) override { mState.shape = s; }
    int GetSpotShape() override { return mState.shape; }

    // Writes the same flag as Enable, so the two are interchangeable and the last call wins.
    void SetUseLight(const int onOff) override { mState.on = onOff; }
    BOOL GetUseLight() override { return mState.on; }
    // The time is ignored here and in the other inline setters that take one: a light holds one
    // value for all times. SetHotspot(100, 30.f) followed by GetHotspot(0) gives 30. The value is
    // stored as given, without clamping against the falloff.
    void SetHotspot(TimeValue, const float f) override { mState.hotsize = f; }
    // Leaves `valid` as the caller passed it, since a value that does not vary with time has
    // nothing to narrow it by.
    float GetHotspot(TimeValue, Interval& = scratchInterval()) override { return mState.hotsize; }
    void SetFallsize(TimeValue, const float f) override { mState.fallsize = f; }
    float GetFallsize(TimeValue, Interval& = scratchInterval()) override { return mState.fallsize; }
    /// `which`: 0 near start, 1 near end, 2 far start, 3 far end.
    void SetAtten(TimeValue t, int which, float f) override;
    float GetAtten(TimeValue t, int which, Interval& valid = scratchInterval()) override;
    // Kept outside mState, because LightState has no field for the target distance.
    void SetTDist(TimeValue, const float f) override { mTDist = f; }
    float GetTDist(TimeValue, Interval& = scratchInterval()) override { return mTDist; }
    // Takes a non-const reference, so callers need a named Point3 and not a temporary. The point
    // is only read.
    void SetRGBColor(TimeValue, Point3& rgb) override { mState.color = Color(rgb); }
    Point3 GetRGBColor(TimeValue, Interval& = scratchInterval()) override { return mState.color; }
    void SetIntensity(TimeValue, const float f) override { mState.intens = f; }
    float GetIntensity(TimeValue, Interval& = scratchInterval()) override { return mState.intens; }
    void SetAspect(TimeValue, const float f) override { mState.aspect = f; }
    float GetAspect(TimeValue, Interval& = scratchInterval()) override { return mState.aspect; }
    void SetUseAtten(const int s) override { mState.useAtten = s; }
    // Covers the far range only; the near range has its own switch in GetUseAttenNear.
    BOOL GetUseAtten() override { return mState.useAtten; }
    void SetAttenDisplay(const int s) override { mAttenDisplay = s; }
    BOOL GetAttenDisplay() override { return mAttenDisplay; }
    void SetUseAttenNear(const int s) override { mState.useNearAtten = s; }
    BOOL GetUseAttenNear() override { return mState.useNearAtten; }
    void Enable(const int enab) override { mState.on = enab; }
    void SetAffectDiffuse(const BOOL on) override { mState.affectDiffuse = on; }
    BOOL GetAffectDiffuse() override { return mState.affectDiffuse; }
    void SetAffectSpecular(const BOOL on) override { mState.affectSpecular = on; }
    BOOL GetAffectSpecular() override { return mState.affectSpecular; }
    void SetAmbientOnly(const BOOL on) override { mState.ambientOnly = on; }
    BOOL GetAmbientOnly() override { return mState.ambientOnly; }
    int GetShadow() override { return mState.shadow; }
    void SetShadow(const int on) override { mState.shadow = on; }
    int GetUseGlobal() override { return mUseGlobal; }
    void SetUseGlobal(const int on) override { mUseGlobal = on; }
    int GetOvershoot() override { return mState.overshoot; }
    void SetOvershoot(const int on) override { mState.overshoot = on; }
    int GetProjector() override { return mProjector; }
    // Independent of the map: turning the projector on does not supply one, so GetProjMap can
    // still be null, and setting a map is a separate call.
    void SetProjector(const int on) override { mProjector = on; }
    void SetDecayType(const int type) override { mDecay = type; }
    int GetDecayType() override { return mDecay; }
    Texmap* GetProjMap() override { return mProjMap; }
    // The map is reference 0, so it has to be changed through this method or the reference calls,
    // not by assigning mProjMap, which would bypass the reference bookkeeping.
    void SetProjMap(Texmap* map) override;
    ShadowType* GetShadowGenerator() override { return mShadowGen; }
    void SetShadowGenerator(ShadowType* generator) override;
    /// Copied and saved with the light.
    ExclList* GetExclList() override { return &mExclList; }
    BOOL Include() override { return mExclList.GetInclude(); }

    // Indices 0 and 1 belong to this class, so a derived class must number its own references from
    // 2, as MSPluginLight does.
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    // Save and Load must agree on what is written and in which form. A member added to this class
    // needs handling in both, and in copySettingsTo, to survive saving and cloning.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

protected:
    /// Gives `copy` this light's type and settings, with copies of its projector map and shadow type.
    void copySettingsTo(StdLight& copy, RemapDir& remap);

private:
    // One of the ..._LIGHT constants, and the value that Type, IsSpot and IsDir go by.
    int mType;
    // Holds the current settings, which the inline accessors read and write directly.
    LightState mState;
    float mTDist = 240.f;
    BOOL mAttenDisplay = FALSE;
    BOOL mUseGlobal = FALSE;
    BOOL mProjector = FALSE;
    int mDecay = 0;
    Texmap* mProjMap = nullptr;
    ShadowType* mShadowGen = nullptr;
    // Held by value, so the pointer from GetExclList is never null but is valid only as long as
    // the light lives.
    ExclList mExclList;
};

ClassDesc* GetStdLightDescriptor(int type);

/// A light class written in the host's script language that extends a built-in light, its
/// delegate (reference 2). It answers GetInterface(I_MAXSCRIPTPLUGIN) with its MSPlugin part and
/// GetScriptedDelegate with the delegate, which may itself be scripted; its own settings are those
/// of a standard omni light.
class MSPluginLight : public StdLight, public MSPlugin {
public:
    // The id is fixed here; the class has no setter for it. Without a delegate, both delegate
    // getters return null until setDelegate is called.
    explicit MSPluginLight(Class_ID id, Object* delegate = nullptr);
    ~MSPluginLight() override;

    // Replaces the type-based id of StdLight, so SetType does not alter the identity of a scripted
    // light.
    Class_ID ClassID() override { return mId; }
    void GetClassName(MSTR& name) override { name = MSTR(L"ScriptedLight"); }
    using StdLight::GetInterface;
    // Declaring this overload would hide the inherited ones, which the using-declaration above
    // keeps visible. MSPlugin is a second base at its own address within the object, so the void*
    // has to be made from an MSPlugin* and cast back to exactly that type.
    void* GetInterface(ULONG id) override;
    ReferenceTarget* get_delegate() override { return mDelegate; }
    Object* GetScriptedDelegate() override { return mDelegate; }
    // Goes through ReplaceReference so that the reference system records the link and can tell
    // this light when the delegate changes or is deleted. Assigning mDelegate directly would skip
    // that and could leave a dangling pointer.
    void setDelegate(Object* delegate) { ReplaceReference(2, delegate); }

    // The two references of StdLight plus the delegate at index 2. GetReference and SetReference
    // have to cover all three indices.
    int NumRefs() override { return 3; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    // Needs its own override because a copy must also carry the class id and the delegate, which
    // StdLight knows nothing about.
    RefTargetHandle Clone(RemapDir& remap) override;

private:
    Class_ID mId;
    Object* mDelegate = nullptr;
};
