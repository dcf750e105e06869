/*
 * Finds a digest's name by a linear search of the table; a digest absent from the table also gets
 * an empty name.
 */
#include "nfe/transmission/ssl/SSLTipos.h"

namespace {

struct TNomeDigest {
    TSSLDgst digest;
    const char* nome;
};

const TNomeDigest GNomesDigest[] = {
    {dgstMD2, "MD2"}, {dgstMD4, "MD4"},   {dgstMD5, "MD5"},       {dgstRMD160, "RIPEMD160"},
    {dgstSHA, ""},    {dgstSHA1, "SHA1"}, {dgstSHA256, "SHA256"}, {dgstSHA512, "SHA512"},
};

} // namespace

const char* NomeDigestOpenSSL(TSSLDgst digest) {
    for (const auto& n : GNomesDigest)
        if (n.digest == digest) return n.nome;
    return "";
}
