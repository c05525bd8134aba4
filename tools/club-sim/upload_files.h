#pragma once

// Files uploaded to the local club backend (club logo, sponsor images), kept in the store under
// "uploads" and served back under /wp-content/uploads/ without any key, like the site's media.

#include "club_sim.h"

#include <string>

namespace clubsim {

// Keeps `bytes` under "/wp-content/uploads/<folder>/<fileName>" and returns that path.
std::string keepUpload(Json& store, const std::string& folder, const std::string& fileName,
                       const std::string& bytes, const std::string& contentType);
// A file name reduced to letters, digits, ".", "-" and "_" (never empty, never "." or "..").
std::string safeFileName(const std::string& name);
// An address the backend hands out: a stored path ("/wp-content/...") becomes absolute on the
// host the request came to; anything else is returned as is.
std::string publicUrl(const Request& req, const std::string& pathOrUrl);

std::string base64Encode(const std::string& bytes);
std::string base64Decode(const std::string& text);

} // namespace clubsim
