#!/usr/bin/env python3
"""Writes the NF-e service table (resources/VIDuVUrAdaderiv.ini) from the published lists of the tax
authorities' web services. Run it again when the lists change and commit its output:

    scripts/gerar-tabela-servicos.py DATA_FOLDER [OUTPUT]

DATA_FOLDER holds nfe-webservices-mod55.xml, nfe-webservices-mod65.xml, nfe-autorizadores.json and
nfce-consulta-urls.json; OUTPUT defaults to resources/VIDuVUrAdaderiv.ini.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

ESTADOS = ["AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE",
           "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"]
# Authorisers' names in the lists and in the table's section names.
NOMES_AUTORIZADORES = {"SVCAN": "SVC-AN", "SVCRS": "SVC-RS"}
AUTORIZADORES = {"NFe": ["SVAN", "SVRS", "SVC-AN", "SVC-RS", "AN"], "NFCe": ["SVAN", "SVRS"]}
# Element of the published list -> key stem of the table; elements not listed are not used by the engine.
CHAVES = {
    "NfeStatusServico": "NfeStatusServico",
    "NfeAutorizacao": "NfeAutorizacao",
    "NfeRetAutorizacao": "NfeRetAutorizacao",
    "NfeConsultaProtocolo": "NfeConsultaProtocolo",
    "NfeInutilizacao": "NfeInutilizacao",
    "RecepcaoEvento": "RecepcaoEvento",
    "NfeConsultaCadastro": "NfeConsultaCadastro",
    "NfeDistribuicaoDFe": "NFeDistribuicaoDFe",
    "NfeConsultaDest": "NfeConsultaDest",
    "NfeDownloadNF": "NfeDownloadNF",
    "RecepcaoEPEC": "EventoEPEC",
    "CscNFCe": "AdministrarCSCNFCe",
}
NAMESPACE = "http://www.portalfiscal.inf.br/nfe/wsdl/"
CHAVES_V4 = ["NFeAutorizacao_4.00", "NFeRetAutorizacao_4.00", "NfeInutilizacao_4.00",
             "NFeConsultaProtocolo_4.00", "NFeStatusServico_4.00", "RecepcaoEvento_4.00",
             "CadConsultaCadastro_4.00"]
NOMES_V4 = ["NFeAutorizacao4", "NFeRetAutorizacao4", "NFeInutilizacao4", "NFeConsultaProtocolo4",
            "NFeStatusServico4", "NFeRecepcaoEvento4", "CadConsultaCadastro4"]
NOMES_V4_SP = ["NfeAutorizacao4", "NfeRetAutorizacao4", "NfeInutilizacao4", "NfeConsulta4", "NfeStatusServico4",
               "RecepcaoEvento4", "CadConsultaCadastro4"]
ACOES_V4 = ["nfeAutorizacaoLote", "nfeRetAutorizacaoLote", "nfeInutilizacaoNF", "nfeConsultaNF",
            "nfeStatusServicoNF", "nfeRecepcaoEvento", "consultaCadastro"]
ACOES_V4_SP = ACOES_V4[:5] + ["nfeRecepcaoEventoNF", "consultaCadastro"]
NOMES_V4_BA = ["NFeAutorizacao4", "NFeRetAutorizacao4", "NFeInutilizacao4", "NFeConsulta4", "NFeStatusServico4",
               "NFeRecepcaoEvento4", "CadConsultaCadastro4"]


def ler_servicos(arquivo):
    """{sigla: {"P": [(key, url)], "H": [...]}} in the list's order."""
    resultado = {}
    for uf in ET.parse(arquivo).getroot().findall("UF"):
        sigla = uf.findtext("sigla").strip()
        sigla = NOMES_AUTORIZADORES.get(sigla, sigla)
        por_ambiente = {}
        for letra, tag in (("P", "producao"), ("H", "homologacao")):
            chaves = []
            grupo = uf.find(tag)
            for servico in (list(grupo) if grupo is not None else []):
                url = (servico.text or "").strip()
                if not url:
                    continue
                if servico.tag == "NfeConsultaQR":
                    chaves.append(("URL-QRCode", url))
                elif servico.tag in CHAVES:
                    versao = "%.2f" % float(servico.get("version", "0"))
                    chaves.append((CHAVES[servico.tag] + "_" + versao, url))
            por_ambiente[letra] = chaves
        resultado[sigla] = por_ambiente
    return resultado


def endereco_consulta(texto):
    return texto if "://" in texto else "http://" + texto


def main():
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(sys.argv) < 2:
        sys.exit("uso: gerar-tabela-servicos.py PASTA_DOS_DADOS [SAIDA]")
    dados = sys.argv[1]
    saida = sys.argv[2] if len(sys.argv) > 2 else os.path.join(raiz, "resources", "VIDuVUrAdaderiv.ini")
    with open(os.path.join(dados, "nfe-autorizadores.json"), encoding="utf-8") as f:
        autorizadores = json.load(f)
    with open(os.path.join(dados, "nfce-consulta-urls.json"), encoding="utf-8") as f:
        consultas = json.load(f)
    servicos = {"NFe": ler_servicos(os.path.join(dados, "nfe-webservices-mod55.xml")),
                "NFCe": ler_servicos(os.path.join(dados, "nfe-webservices-mod65.xml"))}
    modelos = {"NFe": "55", "NFCe": "65"}

    linhas = ["; NF-e and NFC-e web-service table, written by scripts/gerar-tabela-servicos.py", ""]
    for modelo in ("NFe", "NFCe"):
        for sigla in ESTADOS + AUTORIZADORES[modelo]:
            autorizador = autorizadores[modelos[modelo]].get(sigla, sigla)
            autorizador = NOMES_AUTORIZADORES.get(autorizador, autorizador)
            for letra in ("P", "H"):
                linhas.append("[%s_%s_%s]" % (modelo, sigla, letra))
                for chave, url in servicos[modelo].get(sigla, {}).get(letra, []):
                    linhas.append("%s=%s" % (chave, url))
                if modelo == "NFCe" and sigla in ESTADOS:
                    consulta = consultas["1" if letra == "P" else "2"].get(sigla)
                    if consulta:
                        linhas.append("URL-ConsultaNFCe=%s" % endereco_consulta(consulta))
                        linhas.append("URL-ConsultaNFCe_2.00=%s" % endereco_consulta(consulta))
                if modelo == "NFe" and sigla == "BA":
                    linhas.append("SoapAction=SOAP_V4_BA")
                if autorizador != sigla:
                    linhas.append("Usar=%s_%s_%s" % (modelo, autorizador, letra))
                linhas.append("")
    for secao, nomes, acoes in (("WSDL_V4", NOMES_V4, None), ("SOAP_V4", NOMES_V4, ACOES_V4),
                                ("WSDL_V4_SP", NOMES_V4_SP, None), ("SOAP_V4_SP", NOMES_V4_SP, ACOES_V4_SP),
                                ("SOAP_V4_BA", NOMES_V4_BA, ACOES_V4_SP)):
        linhas.append("[%s]" % secao)
        for i, chave in enumerate(CHAVES_V4):
            valor = NAMESPACE + nomes[i] + ("/" + acoes[i] if acoes else "")
            linhas.append("%s=%s" % (chave, valor))
        linhas.append("")
    with open(saida, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(linhas))


if __name__ == "__main__":
    main()
