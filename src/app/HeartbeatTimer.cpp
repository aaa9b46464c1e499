// placeholder: replaced by the HeartbeatTimer implementation
