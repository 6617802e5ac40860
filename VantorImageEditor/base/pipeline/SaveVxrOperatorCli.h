#pragma once

#include "base/pipeline/VxrSaverBase.h"

namespace Tulmar::Vantor::Pipeline {

/// The command-line variant of the layered EXR saver: saves every element ("*"), or extracts one element into a
/// file of its own in which that element is the beauty layer. This program builds it but never starts it.
class SaveVxrOperatorCli : public VxrSaverBase {
public:
    explicit SaveVxrOperatorCli(Saver saver = {})
        : VxrSaverBase(std::move(saver)) {}
    ~SaveVxrOperatorCli() override { shutDown(); }

    /// Starts saving the selected elements ("*" for all, else an element's external name) to `path`.
    void save(String selector, Io::Path path);

protected:
    void run() override;

private:
    String mSelector = u"*";
};

} // namespace Tulmar::Vantor::Pipeline
