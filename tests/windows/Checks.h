#pragma once

#include <string>

// The checks the host runs, one per command; each returns true when everything it expects held.
// Those given an output folder write there what the Linux and Windows builds must give alike.
namespace checkhost
{
bool checkIdentity (const std::string& module);
bool checkModuleFile (const std::string& module);
bool checkNoEditorName (const std::string& module);
bool checkPicturesFolder (const std::string& module, const std::string& expected);
bool checkNamedPicture (const std::string& module, const std::string& name);
bool checkCanDo (const std::string& module);
bool checkParameters (const std::string& module, const std::string& outFolder);
bool checkChunk (const std::string& module, const std::string& outFolder);
bool checkRender (const std::string& module, const std::string& outFolder);
bool checkEditor (const std::string& module, const std::string& outFolder);
bool checkEditorWithoutDisplay (const std::string& module);
} // namespace checkhost
