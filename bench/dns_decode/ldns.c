/* The same work with Debian's ldns: ldns_wire2pkt ("parse"), and ldns_pkt2str for the text
   ("text"). "check" prints the name of every file ldns cannot parse. Benchmark only. */
#include <ldns/ldns.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    int text = strcmp(argv[1], "text") == 0;
    long loops = atol(argv[2]);
    int count = argc - 3;
    unsigned char** data = calloc((size_t)count, sizeof *data);
    size_t* sizes = calloc((size_t)count, sizeof *sizes);
    for (int i = 0; i < count; ++i) {
        FILE* f = fopen(argv[i + 3], "rb");
        if (!f) return 1;
        data[i] = malloc(65536);
        sizes[i] = fread(data[i], 1, 65536, f);
        fclose(f);
    }
    if (strcmp(argv[1], "check") == 0) {
        for (int i = 0; i < count; ++i) {
            ldns_pkt* pkt = NULL;
            if (ldns_wire2pkt(&pkt, data[i], sizes[i]) != LDNS_STATUS_OK)
                printf("%s\n", argv[i + 3]);
            else
                ldns_pkt_free(pkt);
        }
        return 0;
    }
    size_t sink = 0;
    for (long n = 0; n < loops; ++n)
        for (int i = 0; i < count; ++i) {
            ldns_pkt* pkt = NULL;
            if (ldns_wire2pkt(&pkt, data[i], sizes[i]) != LDNS_STATUS_OK) continue;
            if (text) {
                char* s = ldns_pkt2str(pkt);
                if (s) sink += strlen(s);
                free(s);
            } else {
                sink += ldns_pkt_ancount(pkt);
            }
            ldns_pkt_free(pkt);
        }
    printf("%zu\n", sink);
    return 0;
}
