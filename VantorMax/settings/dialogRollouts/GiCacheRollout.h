#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

#include "tulmar/io/FileFilter.h"

namespace Tulmar::Vantor {

/// The rollout of a caching secondary GI solver: the preset, how the cache is obtained, what happens to it after
/// the render and its file. The derived rollout adds its quality controls first.
class GiCacheRollout : public TableRollout {
protected:
    using TableRollout::TableRollout;

    void initParamsDlg() override;
    void updateEnabledStates() override;
    /// The file type of the cache dumps.
    virtual Io::FileFilter cacheFileFilter() const = 0;

private:
    /// "[...]": an existing file when the cache is only loaded, else the file to save to; the choice is stored
    /// with forward slashes.
    void chooseCacheFile();
};

/// "UHD Cache".
class UhdCacheRollout final : public GiCacheRollout {
public:
    static constexpr int ID = 8;
    explicit UhdCacheRollout(MaxSettings& settings)
        : GiCacheRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    Io::FileFilter cacheFileFilter() const override;
};

/// "4K Cache (EXPERIMENTAL)".
class FourKCacheRollout final : public GiCacheRollout {
public:
    static constexpr int ID = 9;
    explicit FourKCacheRollout(MaxSettings& settings)
        : GiCacheRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    Io::FileFilter cacheFileFilter() const override;
};

} // namespace Tulmar::Vantor
