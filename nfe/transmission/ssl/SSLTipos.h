#pragma once

// The facade's enumerations, in the order of their ordinals (the configuration stores them as integers).
// The digest choice, TSSLDgst, lives with the signature template in the document layer.
#include "nfe/document/FuncoesDFe.h"

enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLHashOutput { outHexa, outBase64, outBinary };

// OpenSSL's name of each digest; empty where OpenSSL 3 has none (SHA-0).
const char* NomeDigestOpenSSL(TSSLDgst digest);
